/*
 * Finds which mount point or network share holds a folder by reading the kernel's mount table
 * text. The one-argument DriveOfFolder reads /proc/self/mountinfo, resolves links through
 * ResolvedFolder, then passes both to the text-only overload. That overload picks the longest
 * mount point that is a whole-component prefix of the folder. Share paths that begin with "//"
 * skip the table and are cut to server and share.
 */
#include "platform/drive.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace orvessa {

namespace {

// mountinfo writes blanks, tabs, newlines and backslashes as octal escapes.
std::string Unescape(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, so "\040" becomes a blank;
        // any other backslash is kept as written.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                text.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        text.push_back(field[i]);
    }
    return text;
}

std::vector<std::string> MountPoints(const std::string& mountInfo) {
    std::vector<std::string> points;
    std::istringstream lines(mountInfo);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        // The mount point is the fifth whitespace-separated field; a line with fewer fields is
        // skipped.
        if (fields >> id >> parent >> device >> root >> mountPoint) {
            points.push_back(Unescape(mountPoint));
        }
    }
    return points;
}

bool IsShare(const std::string& folder) {
    return folder.rfind("//", 0) == 0;
}

bool HoldsPath(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") {
        return true;
    }
    // The match must end at a component boundary: "/mnt/a" holds "/mnt/a" and "/mnt/a/b" but not
    // "/mnt/ab".
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string ShareOf(const std::string& folder) {
    const size_t serverEnd = folder.find('/', 2);
    if (serverEnd == std::string::npos) {
        return folder;
    }
    const size_t shareEnd = folder.find('/', serverEnd + 1);
    // "//srv/pub/x" gives "//srv/pub"; with no slash after the share, npos keeps the whole text.
    return folder.substr(0, shareEnd);
}

}  // namespace

std::string DriveOfFolder(const std::string& folder, const std::string& mountInfo) {
    if (IsShare(folder)) {
        return ShareOf(folder);
    }
    if (folder.empty() || folder[0] != '/') {
        return "";
    }
    std::string drive;
    for (const std::string& mountPoint : MountPoints(mountInfo)) {
        // The longest holding mount point wins, so "/home" beats "/" for "/home/x".
        if (HoldsPath(mountPoint, folder) && mountPoint.size() > drive.size()) {
            drive = mountPoint;
        }
    }
    // An empty mount table leaves no match, giving "/".
    return drive.empty() ? "/" : drive;
}

std::string ResolvedFolder(const std::string& folder) {
    if (IsShare(folder) || folder.empty() || folder[0] != '/') {
        return folder;
    }
    std::error_code error;
    std::string resolved = std::filesystem::weakly_canonical(folder, error).string();
    if (error) {
        return folder;
    }
    // Only a path that exists to its end loses its closing "/".
    if (folder.back() == '/' && resolved.back() != '/') {
        resolved.push_back('/');
    }
    return resolved;
}

std::string DriveOfFolder(const std::string& folder) {
    std::ifstream file("/proc/self/mountinfo");
    std::stringstream text;
    text << file.rdbuf();
    return DriveOfFolder(ResolvedFolder(folder), text.str());
}

}  // namespace orvessa
