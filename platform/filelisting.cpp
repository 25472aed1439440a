/*
 * Lists the plain, non-hidden files of one folder that match any part of a ";"-separated mask,
 * sorted by the locale's collation of their case-folded names. SetMask and SetDirectory only mark
 * the listing stale; Count, Item and IndexOfIgnoreCase read it again through Update on their first
 * use after that. SetDirectory and Update both change the process's current directory to the
 * listed folder. Matching and sorting both work on FoldedText, so case is ignored the same way in
 * each.
 */
#include "platform/filelisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "platform/boarderror.h"
#include "platform/config/casefold.h"

namespace orvessa {

namespace {

bool MatchFolded(std::u32string_view name, std::u32string_view pattern) {
    // Iterative match with one back-tracking point: linear enough for any file name.
    size_t n = 0;
    size_t p = 0;
    // starAt remembers the last "*" seen and resumeAt the name position it currently covers up to.
    // On a mismatch the star swallows one more character and matching restarts after it. For "abc"
    // against "a*c": 'a' matches and the '*' is noted. Then 'b' fails against 'c', so the star
    // takes 'b', and 'c' matches.
    size_t starAt = std::u32string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u32string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == U'*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> SplitMask(const std::string& mask) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t semicolon = mask.find(';', start);
        // With no ";" the whole mask is one part; an empty mask or a trailing ";" yields an empty
        // part, which matches only an empty name.
        parts.push_back(mask.substr(start, semicolon - start));
        if (semicolon == std::string::npos) {
            return parts;
        }
        start = semicolon + 1;
    }
}

// The locale's collation of the case-folded name, so that sorting compares keys only once.
std::wstring CollationKey(const std::string& name) {
    std::u32string folded = FoldedText(name);
    std::wstring wide(folded.begin(), folded.end());
    // The first call asks only for the key's length; the second fills a buffer one longer, so the
    // terminator fits.
    const size_t length = std::wcsxfrm(nullptr, wide.c_str(), 0);
    std::wstring key(length + 1, L'\0');
    std::wcsxfrm(key.data(), wide.c_str(), key.size());
    key.resize(length);
    return key;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool IsRegularFile(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    // Only links and entries of unknown type need a stat to learn their type; fstatat with flags 0
    // follows a link to its target.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat info {};
    return fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    return MatchFolded(FoldedText(name), FoldedText(pattern));
}

void FileListing::SetMask(const std::string& mask) {
    maskParts_ = SplitMask(mask);
    read_ = false;
}

void FileListing::SetDirectory(const std::string& folder) {
    const std::string target = folder.empty() ? "." : folder;
    if (chdir(target.c_str()) != 0) {
        throw OSError("Cannot open the folder '" + folder + "'", errno);
    }
    // getcwd with a null buffer allocates the text, which the unique_ptr frees; the stored folder
    // is therefore absolute.
    std::unique_ptr<char, decltype(&std::free)> resolved(getcwd(nullptr, 0), &std::free);
    if (!resolved) {
        throw OSError("Cannot resolve the folder '" + folder + "'", errno);
    }
    directory_ = resolved.get();
    read_ = false;
}

void FileListing::Update() {
    // An empty directory_, before any SetDirectory, lists the current directory.
    const std::string directory = directory_.empty() ? "." : directory_;
    if (chdir(directory.c_str()) != 0) {
        throw OSError("Cannot open the folder '" + directory + "'", errno);
    }
    std::unique_ptr<DIR, DirCloser> dir(opendir("."));
    if (!dir) {
        throw OSError("Cannot read the folder '" + directory + "'", errno);
    }
    std::vector<std::u32string> foldedParts;
    for (const std::string& part : maskParts_) {
        foldedParts.push_back(FoldedText(part));
    }

    struct Entry {
        std::wstring key;
        std::string name;
    };
    std::vector<Entry> found;
    while (true) {
        // Only readdir's own errno tells a failed read from the end of the folder.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            break;
        }
        // A leading "." skips hidden files as well as "." and "..".
        if (entry->d_name[0] == '.' || !IsRegularFile(dirfd(dir.get()), *entry)) {
            continue;
        }
        const std::string name = entry->d_name;
        const std::u32string folded = FoldedText(name);
        std::wstring key;
        for (const std::u32string& part : foldedParts) {
            if (MatchFolded(folded, part)) {
                // The collation key is computed at most once per name, and only for a name that
                // matches.
                if (key.empty()) {
                    key = CollationKey(name);
                }
                found.push_back({key, name});
            }
        }
    }
    if (errno != 0) {
        throw OSError("Cannot read the folder '" + directory + "'", errno);
    }
    // Names that differ only in case sort by their bytes, so the order never depends on the
    // order the folder happens to return them in.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });

    // entries_ is replaced only after the whole reading has succeeded.
    entries_.clear();
    entries_.reserve(found.size());
    for (Entry& entry : found) {
        entries_.push_back(std::move(entry.name));
    }
    read_ = true;
}

void FileListing::ReadWhenNeeded() {
    if (!read_) {
        Update();
    }
}

int FileListing::Count() {
    ReadWhenNeeded();
    // A count beyond INT_MAX is clamped to it.
    return static_cast<int>(std::min<size_t>(entries_.size(), INT_MAX));
}

std::string FileListing::Item(int index) {
    ReadWhenNeeded();
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
        throw BoardError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return entries_[static_cast<size_t>(index)];
}

int FileListing::IndexOfIgnoreCase(const std::string& name) {
    ReadWhenNeeded();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (EqualIgnoringCase(entries_[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace orvessa
