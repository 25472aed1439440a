/*
 * Checks DriveOfFolder, which names the mount point or network share holding a folder, and
 * ResolvedFolder, which follows symbolic links first. Most tests pass a mountinfo-style table as
 * text, so results do not depend on the machine. The fixture makes a real folder, a link to it and
 * table entries of its own, and the last tests read this machine's table.
 */
#include "platform/drive.h"

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/tempfolder.h"

namespace orvessa {
namespace {

// Linux mountinfo layout: the fifth field is the mount point, with a space in it written as \040,
// and the source follows the ' - ' separator.
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 8:2 / /media/usb rw shared:2 - vfat /dev/sdb1 rw\n"
    "31 22 8:3 / /media/usb\\040stick rw shared:3 - vfat /dev/sdc1 rw\n"
    "32 22 0:40 / /srv/share rw shared:4 - cifs //server/share rw\n";

TEST(DriveOfFolderTest, NamesTheMountPointShareOrNothing) {
    struct Case {
        const char* folder;
        const char* drive;
    };
    // Matching goes by whole path components, so /media/usbx falls back to /. Folders starting
    // with // are named by their share, and relative or empty folders by nothing.
    const Case cases[] = {
        {"/home/board/pics/", "/"},
        {"/media/usb/signs/", "/media/usb"},
        {"/media/usb", "/media/usb"},
        {"/media/usbx/signs/", "/"},
        {"/media/usb stick/a/", "/media/usb stick"},
        {"/srv/share/signs/", "/srv/share"},
        {"//server/share/signs/", "//server/share"},
        {"//server/share", "//server/share"},
        {"//server", "//server"},
        {"pics/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DriveOfFolder(c.folder, kMountInfo), c.drive) << c.folder;
    }
}

// A folder mounted at real/ and a symbolic link to it, as a share mounted at /mnt/share and
// reached as /srv/board; gone/ is a mount point in the table with no folder on this machine.
// The mount table is the test's own, so that these are mount points.
class LinkedMountTest : public ::testing::Test {
  protected:
    // Canonical, so the expected Real() paths match resolved ones even if the temporary folder
    // itself is reached through a link.
    LinkedMountTest() : root_(std::filesystem::canonical(folder_.Path())) {
        std::filesystem::create_directories(root_ / "real" / "board");
        std::filesystem::create_directory_symlink(root_ / "real", root_ / "link");
        // There are entries for real/ and gone/ but none for link/, so only resolving the link
        // finds the real/ mount; gone/ is never created.
        mountInfo_ = std::string(kMountInfo) + "40 22 0:50 / " + MountInfoField(Real()) +
                     " rw shared:5 - tmpfs tmpfs rw\n" + "41 22 0:51 / " + MountInfoField(Gone()) +
                     " rw shared:6 - tmpfs tmpfs rw\n";
    }

    static std::string MountInfoField(const std::string& path) {
        std::string field;
        for (const char c : path) {
            // Escapes spaces as the table does, since a temporary path containing one would
            // otherwise split the field.
            field += c == ' ' ? std::string("\\040") : std::string(1, c);
        }
        return field;
    }

    std::string Real() const { return (root_ / "real").string(); }
    std::string Link() const { return (root_ / "link").string(); }
    std::string Gone() const { return (root_ / "gone").string(); }

    testing::TempFolder folder_;
    std::filesystem::path root_;
    std::string mountInfo_;
};

TEST_F(LinkedMountTest, AFolderReachedThroughALinkNamesTheMountThatHoldsIt) {
    struct Case {
        std::string folder;
        std::string drive;
    };
    // gone/ does not exist, so it is matched as written; /no-such-folder-of-the-board/ falls back
    // to /.
    const Case cases[] = {
        {Link() + "/board/", Real()},
        {Link() + "/board", Real()},
        {Link(), Real()},
        {Link() + "/board/../board/", Real()},
        {Real() + "/board/", Real()},
        // Not there (yet): the part that exists is resolved, the rest taken as written.
        {Link() + "/missing/deeper/", Real()},
        {Gone() + "/pics/", Gone()},
        {"/no-such-folder-of-the-board/pics/", "/"},
        {"//server/share/signs/", "//server/share"},
        {"pics/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DriveOfFolder(ResolvedFolder(c.folder), mountInfo_), c.drive) << c.folder;
    }
}

TEST_F(LinkedMountTest, ResolvingKeepsSharesAndRelativeFoldersAsWritten) {
    for (const std::string folder :
         {"//server/share/signs/", "//server", "pics/", "./pics", "../pics/", ""}) {
        // Shares, relative folders and the empty string come back exactly as written.
        EXPECT_EQ(ResolvedFolder(folder), folder);
    }
}

TEST_F(LinkedMountTest, ResolvingFollowsLinksAndKeepsTheClosingSlash) {
    // Dot and dot-dot components are removed, and a closing slash stays only where the input had
    // one.
    const std::pair<std::string, std::string> cases[] = {
        {Link() + "/board/", Real() + "/board/"},
        {Link() + "/board", Real() + "/board"},
        {Link() + "/./board/../board/", Real() + "/board/"},
        {Link() + "/missing/deeper/", Real() + "/missing/deeper/"},
        {Link() + "/missing", Real() + "/missing"},
    };
    for (const auto& [folder, resolved] : cases) {
        EXPECT_EQ(ResolvedFolder(folder), resolved) << folder;
    }
}

// /proc is a mount point wherever this program runs.
TEST_F(LinkedMountTest, ThisMachinesMountTableIsMatchedWithLinksResolved) {
    std::filesystem::create_directory_symlink("/proc", root_ / "processes");
    EXPECT_EQ(DriveOfFolder("/proc/self/"), "/proc");
    // The one-argument form reads this machine's table and still resolves the link to /proc before
    // matching.
    EXPECT_EQ(DriveOfFolder((root_ / "processes").string() + "/self/"), "/proc");
}

TEST(DriveOfFolderTest, ReadsThisMachinesMountTable) {
    // With an empty table string, / still names /; /tmp/ is only required to lie under some mount.
    EXPECT_EQ(DriveOfFolder("/", ""), "/");
    EXPECT_FALSE(DriveOfFolder("/tmp/").empty());
}

}  // namespace
}  // namespace orvessa
