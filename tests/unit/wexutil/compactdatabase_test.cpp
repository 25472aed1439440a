/*
 * Tests that CompactAndRepair shrinks a SQLite database in place while keeping its schema, rows,
 * AUTOINCREMENT counter and header values, and that it refuses, returning false and changing
 * nothing, for stale temporary files, wrong or missing passwords, non-database files, missing
 * files and changes still held in another connection's write-ahead log. Each test builds a sample
 * with CreateSample, snapshots it with Content, calls the method and compares a fresh snapshot. A
 * file named after the database with "x" appended is treated as the compaction's temporary file:
 * no test may leave one behind, and one that already exists must survive untouched.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;

// A connection for building and reading the sample databases.
class Database {
  public:
    // Opens the file, creating it if it is missing, and throws on failure; the handle must still
    // be closed then, because sqlite3_open_v2 can hand back a connection even when it fails, and
    // closing a null handle does nothing.
    explicit Database(const std::string& path, const std::string& password = {}) {
        if (sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(FDb);
            throw std::runtime_error("cannot open " + path);
        }
        // An empty password leaves the connection unkeyed, which is how the unprotected samples
        // are made; a keyed file is not checked until the first statement reads it.
        if (!password.empty()) {
            sqlite3_key(FDb, password.data(), static_cast<int>(password.size()));
        }
    }
    ~Database() { sqlite3_close(FDb); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements; SQLite's error text is copied and freed before throwing so it
    // does not leak, and the thrown message also carries the failing SQL.
    void Execute(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message != nullptr ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
    }

    // Every row of the query, its columns joined by "|"; throws when the query fails.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        char* message = nullptr;
        const int result = sqlite3_exec(
            FDb, sql.c_str(),
            [](void* target, int columns, char** values, char**) {
                std::string row;
                for (int column = 0; column < columns; ++column) {
                    if (column > 0) {
                        row += '|';
                    }
                    row += values[column] != nullptr ? values[column] : "NULL";
                }
                static_cast<std::vector<std::string>*>(target)->push_back(row);
                return 0;
            },
            &rows, &message);
        if (result != SQLITE_OK) {
            const std::string text = message != nullptr ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
        return rows;
    }

  private:
    sqlite3* FDb = nullptr;
};

// What a compaction must keep: the schema, the content and the header values.
std::vector<std::string> Content(const std::string& path, const std::string& password = {}) {
    Database db(path, password);
    // Ordering by name makes the snapshot independent of storage order, so two snapshots match
    // only if the same tables, index, view and trigger exist with the same SQL.
    std::vector<std::string> content =
        db.Rows("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    for (const char* query :
         {"SELECT * FROM notes ORDER BY id", "SELECT * FROM counters ORDER BY id",
          "SELECT * FROM sqlite_sequence", "PRAGMA user_version", "PRAGMA application_id"}) {
        for (const std::string& row : db.Rows(query)) {
            content.push_back(row);
        }
    }
    return content;
}

// A database whose deleted rows left many free pages behind.
void CreateSample(const std::string& path, const std::string& password = {}) {
    Database db(path, password);
    // The trigger adds one counters row per note, so the 2000 inserts give both tables ids 1 to
    // 2000; the deletes then keep 50 notes and 60 counters. Each note holds a four-digit number
    // plus roughly 900 zero bytes, and the index copies that text again, so most pages become free
    // and the file can shrink to well under a quarter of its size.
    db.Execute(
        "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT NOT NULL);"
        "CREATE INDEX notes_text ON notes(text);"
        "CREATE TABLE counters(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
        "CREATE VIEW short_notes AS SELECT id FROM notes WHERE length(text) < 10;"
        "CREATE TRIGGER count_notes AFTER INSERT ON notes BEGIN "
        "INSERT INTO counters(name) VALUES (new.id); END;"
        "PRAGMA user_version = 42; PRAGMA application_id = 1234567;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO notes(text) SELECT printf('%04d', i) || zeroblob(900) FROM n;"
        "DELETE FROM notes WHERE id > 50; DELETE FROM counters WHERE id > 60;");
}

// Opening alone does not read the file, so the count query is what fails when the file is keyed
// and no password is given, and its error arrives as an exception.
bool OpensWithoutPassword(const std::string& path) {
    try {
        Database(path).Rows("SELECT count(*) FROM sqlite_master");
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::uintmax_t FileSize(const std::string& path) {
    return std::filesystem::file_size(path);
}

// Each test gets a fresh temporary folder and its own TWexUtil.
class CompactAndRepairTest : public testing::Test {
  protected:
    TempDir FDir;
    TWexUtil FUtil;
};

TEST_F(CompactAndRepairTest, FreePagesGoAndTheContentStays) {
    const std::string path = FDir / "notes.db";
    CreateSample(path);
    // 0640 is not a usual default mode, so the permission check after compaction shows that the
    // rewritten file kept the old mode rather than getting a new one.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::vector<std::string> content = Content(path);
    const std::uintmax_t sizeBefore = FileSize(path);

    ASSERT_TRUE(FUtil.CompactAndRepair(path, ""));

    // With 1950 of 2000 notes deleted, the compacted file must come out below a quarter of the
    // original size.
    EXPECT_LT(FileSize(path), sizeBefore / 4);
    EXPECT_EQ(Content(path), content);
    // A free-list count of zero and an ok integrity check show that no free pages remain and the
    // rebuilt file is consistent.
    EXPECT_EQ(Database(path).Rows("PRAGMA freelist_count"), std::vector<std::string>{"0"});
    EXPECT_EQ(Database(path).Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_FALSE(FileExists(path + "x"));
}

TEST_F(CompactAndRepairTest, APasswordProtectedDatabaseOpensWithoutPasswordAfterwards) {
    const std::string path = FDir / "secret.db";
    // Quotes and a comment sign: the password never becomes part of any SQL text.
    const std::string password = "it's a \"secret\" -- ;";
    CreateSample(path, password);
    const std::vector<std::string> content = Content(path, password);
    // Confirms the sample really is protected, so opening without a password afterwards proves the
    // compaction wrote an unprotected copy.
    ASSERT_FALSE(OpensWithoutPassword(path));

    ASSERT_TRUE(FUtil.CompactAndRepair(path, password));

    ASSERT_TRUE(OpensWithoutPassword(path));
    EXPECT_EQ(Content(path), content);
    EXPECT_FALSE(FileExists(path + "x"));
}

TEST_F(CompactAndRepairTest, FileNamesAreNeverReadAsSql) {
    // Names with SQL quotes, a URI-like query part and the in-memory name; each becomes a file
    // inside the test folder, so compaction must treat it as a plain file name.
    for (const std::string name :
         {"x'); DROP TABLE notes; --.db", "quote\".db", "file:name?mode=ro.db", ":memory:"}) {
        SCOPED_TRACE(name);
        const std::string path = FDir / name;
        CreateSample(path);
        const std::vector<std::string> content = Content(path);

        ASSERT_TRUE(FUtil.CompactAndRepair(path, ""));

        EXPECT_EQ(Content(path), content);
        EXPECT_FALSE(FileExists(path + "x"));
    }
}

// Changes into a folder for the lifetime of the object.
class CurrentDirectory {
  public:
    // The destructor restores the previous directory, so an assertion that returns early still
    // leaves the process where it was.
    explicit CurrentDirectory(const std::string& path)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() { std::filesystem::current_path(FPrevious); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::filesystem::path FPrevious;
};

TEST_F(CompactAndRepairTest, RelativeNamesAreTakenFromTheCurrentDirectory) {
    // The database is named only by a relative path, so compaction must resolve it against the
    // current directory, and no relative.dbx may remain there.
    const CurrentDirectory inFolder(FDir.Path());
    CreateSample("relative.db");
    const std::vector<std::string> content = Content("relative.db");

    ASSERT_TRUE(FUtil.CompactAndRepair("relative.db", ""));

    EXPECT_EQ(Content("relative.db"), content);
    EXPECT_FALSE(FileExists("relative.dbx"));
}

// Each case leaves the database, and any temporary file it found, exactly as they were.
struct RefusalCase {
    const char* label;
    const char* createdWith;  // password of the sample; nullptr: a file that is no database
    const char* given;
    // True when a file with the temporary name exists before the call, which must make compaction
    // refuse and leave that file as it was.
    bool staleTemporaryFile;
};

// Makes test output show the label instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.label;
}

class CompactAndRepairRefusalTest : public testing::TestWithParam<RefusalCase> {
  protected:
    TempDir FDir;
};

TEST_P(CompactAndRepairRefusalTest, AnswersFalseAndTouchesNothing) {
    const std::string path = FDir / "data.db";
    const std::string temporary = path + "x";
    // A null createdWith writes a text file; an empty one creates an unprotected sample, since
    // Database keys only with a non-empty password.
    if (GetParam().createdWith != nullptr) {
        CreateSample(path, GetParam().createdWith);
    } else {
        WriteFile(path, "plain text, no database\n");
    }
    if (GetParam().staleTemporaryFile) {
        WriteFile(temporary, "left over from an earlier run");
    }
    // Both snapshots are taken before the call, so any byte the refused compaction changed shows
    // up; the temporary file is read whether or not it exists.
    const std::string bytesBefore = ReadFile(path);
    const std::string temporaryBefore = ReadFile(temporary);

    EXPECT_FALSE(TWexUtil().CompactAndRepair(path, GetParam().given));

    EXPECT_EQ(ReadFile(path), bytesBefore);
    // Checks both directions: no temporary file is created, and a stale one is not removed.
    EXPECT_EQ(FileExists(temporary), GetParam().staleTemporaryFile);
    EXPECT_EQ(ReadFile(temporary), temporaryBefore);
}

// The last argument names each instance after its label, so labels must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CompactAndRepairRefusalTest,
    testing::Values(RefusalCase{"StaleTemporaryFile", "", "", true},
                    RefusalCase{"StaleTemporaryFileBesideProtected", "pw", "pw", true},
                    RefusalCase{"WrongPassword", "right", "wrong", false},
                    RefusalCase{"MissingPassword", "right", "", false},
                    RefusalCase{"PasswordForAnUnprotectedDatabase", "", "pw", false},
                    RefusalCase{"NotADatabase", nullptr, "", false}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(CompactAndRepairTest, AMissingDatabaseIsNotCreated) {
    const std::string path = FDir / "missing.db";

    EXPECT_FALSE(FUtil.CompactAndRepair(path, ""));
    // An empty path is refused as well; SQLite would otherwise open a private temporary database
    // for it.
    EXPECT_FALSE(FUtil.CompactAndRepair("", ""));

    // Shows that the call does not create the file it was asked to compact.
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(path + "x"));
}

TEST_F(CompactAndRepairTest, UnsavedChangesOfAnotherConnectionAreNotLost) {
    const std::string path = FDir / "busy.db";
    CreateSample(path);
    Database other(path);
    // After the switch to WAL the new row sits in the log beside the file while this connection
    // stays open, so compacting the main file alone would lose it; the call must refuse.
    other.Execute("PRAGMA journal_mode = WAL; INSERT INTO notes(text) VALUES ('in the log');");
    const std::string bytesBefore = ReadFile(path);

    EXPECT_FALSE(FUtil.CompactAndRepair(path, ""));

    EXPECT_EQ(ReadFile(path), bytesBefore);
    EXPECT_FALSE(FileExists(path + "x"));
    // The other connection still sees its row, so nothing was rolled back or discarded.
    EXPECT_EQ(other.Rows("SELECT count(*) FROM notes WHERE text = 'in the log'"),
              std::vector<std::string>{"1"});
}

}  // namespace
