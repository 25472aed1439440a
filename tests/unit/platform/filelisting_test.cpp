/*
 * Tests the listing of one folder's files through a semicolon-separated wildcard mask, plus the
 * wildcard matcher on its own. The listing is sorted by plain character comparison that ignores
 * case and treats digits as characters. It is read again only when Update is called. Setting the
 * directory also changes the process's working directory, so the fixture puts the previous working
 * directory back after each test.
 */
#include "platform/filelisting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/boarderror.h"
#include "tests/support/tempfolder.h"

namespace orvessa {
namespace {

using testing::TempFolder;

// Copies the listing into a vector by index, from 0 to Count() - 1, so that a whole listing can be
// compared in one expectation.
std::vector<std::string> Entries(FileListing& listing) {
    std::vector<std::string> entries;
    for (int i = 0; i < listing.Count(); ++i) {
        entries.push_back(listing.Item(i));
    }
    return entries;
}

// SetDirectory moves the process into the listed folder. SetUp and TearDown save and restore the
// working directory so that one test's folder never becomes the next test's starting point.
class FileListingTest : public ::testing::Test {
  protected:
    void SetUp() override { previous_ = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Sets the mask before the directory, so that the one read done by SetDirectory already
    // filters with it.
    FileListing ListWithMask(const std::string& mask) {
        FileListing listing;
        listing.SetMask(mask);
        listing.SetDirectory(folder_.Text());
        return listing;
    }

    TempFolder folder_;
    std::filesystem::path previous_;
};

// The expected order follows from case-insensitive character order: '1' sorts before '2', so
// "10.jpg" comes before "2.jpg". Digits sort before letters, and "a", "b", "C" and "IMG" then
// follow alphabetically whatever their case.
TEST_F(FileListingTest, SortsWithoutRegardToCaseAndWithoutNumericOrder) {
    for (const char* name : {"b.jpg", "IMG_0001.JPG", "a.PNG", "10.jpg", "2.jpg", "C.gif"}) {
        folder_.Write(name);
    }
    FileListing listing = ListWithMask("*.jpg;*.png;*.gif");
    EXPECT_EQ(Entries(listing), (std::vector<std::string>{"10.jpg", "2.jpg", "a.PNG", "b.jpg",
                                                          "C.gif", "IMG_0001.JPG"}));
}

// Only "link.jpg" and "shown.jpg" are expected. A symlink to an existing file counts as a file,
// while a dangling link, a dotted name, a directory named like a file and a file one level down
// are all left out.
TEST_F(FileListingTest, ListsOnlyVisibleRegularFilesDirectlyInTheFolder) {
    folder_.Write("shown.jpg");
    folder_.Write(".hidden.jpg");
    std::filesystem::create_directory(folder_.Path() / "folder.jpg");
    std::filesystem::create_directory(folder_.Path() / "sub");
    folder_.Write("sub/deeper.jpg");
    std::filesystem::create_symlink(folder_.Path() / "shown.jpg", folder_.Path() / "link.jpg");
    std::filesystem::create_symlink(folder_.Path() / "missing", folder_.Path() / "dangling.jpg");
    FileListing listing = ListWithMask("*.jpg");
    EXPECT_EQ(Entries(listing), (std::vector<std::string>{"link.jpg", "shown.jpg"}));
}

// "photo.jpg" matches both "*.jpg" and "photo.*", so it is listed twice. "plain.png" matches no
// part, because " *.png" demands a leading blank.
TEST_F(FileListingTest, MaskPartsAreUsedAsWrittenAndListOncePerMatchingPart) {
    folder_.Write("photo.jpg");
    folder_.Write(" blank.png");
    folder_.Write("plain.png");
    // A blank after the semicolon belongs to the part: only names starting with one match.
    FileListing listing = ListWithMask("*.jpg; *.png;photo.*");
    EXPECT_EQ(Entries(listing), (std::vector<std::string>{" blank.png", "photo.jpg", "photo.jpg"}));
}

// Matching covers the whole name and folds case for non-ASCII letters too, as "Ärger.JPG" against
// "ä*.jpg" shows. '?' stands for one character even when it takes several bytes. Brackets are
// literal. An empty pattern matches nothing, while "*" matches even an empty name.
TEST(WildcardTest, MatchesWholeNamesIgnoringCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "*.jpg", true},
        {"photo.jpeg", "*.jpg", false},
        {"photo.jpg.txt", "*.jpg", false},
        {"a.jpg", "?.jpg", true},
        {"ab.jpg", "?.jpg", false},
        {"Ärger.JPG", "ä*.jpg", true},
        {"é.jpg", "?.jpg", true},
        {"name", "*", true},
        {"", "*", true},
        {"x", "", false},
        {"a[1].jpg", "a[1].jpg", true},
        {"a1.jpg", "a[1].jpg", false},
        {"aaa", "*a*a*a*", true},
        {"aa", "*a*a*a*", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

// New files appear and removed files disappear only when Update is called. Until then, Count
// reports the old listing.
TEST_F(FileListingTest, UpdateShowsAddedAndRemovedFilesAtTheirSortedPlace) {
    folder_.Write("a.jpg");
    folder_.Write("c.jpg");
    FileListing listing = ListWithMask("*.jpg");
    ASSERT_EQ(listing.Count(), 2);
    folder_.Write("b.jpg");
    std::filesystem::remove(folder_.Path() / "a.jpg");
    EXPECT_EQ(listing.Count(), 2) << "the listing is read again only by Update";
    listing.Update();
    EXPECT_EQ(Entries(listing), (std::vector<std::string>{"b.jpg", "c.jpg"}));
}

// A second folder is used so that it can be removed while the fixture's folder stays. The test
// leaves it through current_path(previous_) before removal, because SetDirectory had entered it. A
// failed Update throws BoardError but leaves the previous entries in place.
TEST_F(FileListingTest, AFolderThatGoesAwayKeepsTheLastGoodListing) {
    TempFolder other;
    other.Write("kept.jpg");
    FileListing listing;
    listing.SetMask("*.jpg");
    listing.SetDirectory(other.Text());
    ASSERT_EQ(listing.Count(), 1);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(other.Path());
    EXPECT_THROW(listing.Update(), BoardError);
    EXPECT_EQ(Entries(listing), (std::vector<std::string>{"kept.jpg"}));
}

// A relative name is resolved against the working directory, and Directory() then reports the full
// path. A missing folder throws BoardError.
TEST_F(FileListingTest, SettingTheFolderEntersItAndRejectsAMissingOne) {
    std::filesystem::create_directory(folder_.Path() / "pics");
    std::filesystem::current_path(folder_.Path());
    FileListing listing;
    listing.SetDirectory("pics");
    EXPECT_EQ(std::filesystem::current_path(), folder_.Path() / "pics");
    EXPECT_EQ(listing.Directory(), (folder_.Path() / "pics").string());
    EXPECT_THROW(listing.SetDirectory(folder_.Text() + "missing/"), BoardError);
}

// Item throws BoardError for any index outside 0..Count()-1, negative indexes included. The
// message carries the bad index.
TEST_F(FileListingTest, ItemOutsideTheListingFailsAndLookupIgnoresCase) {
    folder_.Write("Photo.jpg");
    FileListing listing = ListWithMask("*.jpg");
    EXPECT_EQ(listing.IndexOfIgnoreCase("PHOTO.JPG"), 0);
    EXPECT_EQ(listing.IndexOfIgnoreCase("other.jpg"), -1);
    try {
        listing.Item(3);
        FAIL() << "an index outside the listing must fail";
    } catch (const BoardError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (3)");
    }
    EXPECT_THROW(listing.Item(-1), BoardError);
}

// After "photo 1" the next characters are '.' in "photo 1.jpg" and '0' in "photo 10.JPG". '.'
// sorts lower, so index 1 is "photo 1.jpg" and index 2 is "photo 10.JPG".
TEST_F(FileListingTest, TenThousandFilesAreListedInOrder) {
    for (int i = 0; i < 10000; ++i) {
        folder_.Write("photo " + std::to_string(i) + (i % 2 == 0 ? ".JPG" : ".jpg"));
    }
    FileListing listing = ListWithMask("*.jpg");
    ASSERT_EQ(listing.Count(), 10000);
    EXPECT_EQ(listing.Item(0), "photo 0.JPG");
    EXPECT_EQ(listing.Item(1), "photo 1.jpg");
    EXPECT_EQ(listing.Item(2), "photo 10.JPG") << "digits are not compared as numbers";
    EXPECT_EQ(listing.Item(9999), "photo 9999.jpg");
}

// Names with quotes, an apostrophe, a blank or a non-ASCII first letter must be listed and must be
// found again by a case-insensitive lookup.
TEST_F(FileListingTest, NamesWithBlanksQuotesAndNonAsciiLettersAreListed) {
    const std::vector<std::string> names = {"it's \"here\".jpg", "Ölbild.jpg", "with blank.jpg"};
    for (const std::string& name : names) {
        folder_.Write(name);
    }
    FileListing listing = ListWithMask("*.jpg");
    EXPECT_EQ(listing.Count(), 3);
    for (const std::string& name : names) {
        EXPECT_GE(listing.IndexOfIgnoreCase(name), 0) << name;
    }
}

}  // namespace
}  // namespace orvessa
