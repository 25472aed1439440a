/*
 * Tests SetComputerName against a host-name file that SetHostNameFile points into a temporary
 * folder. Accepted names, made of letters, digits and inner hyphens and at most 15 characters
 * long, must replace the content with the name and a newline, keep the file's mode and leave no
 * other file in the folder. Refused names must leave the old content untouched. A missing file is
 * created, but a missing folder is not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;
namespace fs = std::filesystem;

constexpr fs::perms kFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;

// A host-name file in a folder of its own, never the machine's.
class SetComputerNameTest : public testing::TestWithParam<std::string> {
  protected:
    SetComputerNameTest() : FFile(FDir / "hostname") {
        WriteFile(FFile, "old-name\n");
        // The mode is set explicitly so the accepted cases can check that the replacement keeps
        // it.
        fs::permissions(FFile, kFileMode);
        FUtil.SetHostNameFile(FFile);
    }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FDir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir FDir;
    std::string FFile;
    TWexUtil FUtil;
};

class AcceptedComputerNameTest : public SetComputerNameTest {};

TEST_P(AcceptedComputerNameTest, ReplacesTheFileKeepingItsPermissions) {
    ASSERT_TRUE(FUtil.SetComputerName(GetParam()));

    EXPECT_EQ(ReadFile(FFile), GetParam() + "\n");
    EXPECT_EQ(fs::status(FFile).permissions(), kFileMode);
    // The folder listing shows that no temporary or backup file is left beside the host-name file.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"hostname"});
}

INSTANTIATE_TEST_SUITE_P(Names, AcceptedComputerNameTest,
                         testing::Values("board-7", "A", "x1", "123", "abcdefghij12345",
                                         "Foyer-Screen"));

class RefusedComputerNameTest : public SetComputerNameTest {};

TEST_P(RefusedComputerNameTest, LeavesTheFileAlone) {
    EXPECT_FALSE(FUtil.SetComputerName(GetParam()));

    EXPECT_EQ(ReadFile(FFile), "old-name\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"hostname"});
}

// The refusals cover a name one character too long, separators, a dot, control characters, an
// embedded NUL (built with an explicit length, since a literal would end at it), DEL, non-ASCII
// bytes, an underscore and shell syntax.
INSTANTIATE_TEST_SUITE_P(Names, RefusedComputerNameTest,
                         testing::Values("", "abcdefghij123456", "a b", "a/b", "a\\b", "a.b",
                                         "-lead", "trail-", "a\nb", "a\tb", std::string("a\0b", 3),
                                         "a\x7F", "na\xC3\xAFve", "a_b", "a:b", "a;b", "a*b",
                                         "$(id)", "../x"));

TEST(SetComputerNameFileTest, CreatesAMissingFileButNotAMissingFolder) {
    TempDir dir;
    TWexUtil util;

    util.SetHostNameFile(dir / "hostname");
    ASSERT_TRUE(util.SetComputerName("new-board"));
    EXPECT_EQ(ReadFile(dir / "hostname"), "new-board\n");
    // A newly created file is expected with mode 0644, unlike the 0640 the fixture sets on an
    // existing one.
    EXPECT_EQ(fs::status(dir / "hostname").permissions(), kFileMode | fs::perms::others_read);

    util.SetHostNameFile(dir / "missing/hostname");
    EXPECT_FALSE(util.SetComputerName("new-board"));
    EXPECT_FALSE(FileExists(dir / "missing"));
}

}  // namespace
