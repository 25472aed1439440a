#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "libs/wexutil2/wexutil.h"

namespace {

// The name under which the copy is attached; a fixed word, never outside text.
constexpr const char* kCopySchema = "compacted";

// Header values that belong to the database's content: applications keep their schema version
// and their file type there. The copy does not take them over by itself.
constexpr const char* kHeaderValues[] = {"user_version", "application_id"};

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string() : absolute.string();
}

class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &FStatement, nullptr) != SQLITE_OK) {
            FStatement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(FStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Bind(int index, const std::string& text) {
        return FStatement != nullptr &&
               sqlite3_bind_text(FStatement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // Runs the statement to its end; true when it completed without error.
    bool Run() {
        if (FStatement == nullptr) {
            return false;
        }
        int result = SQLITE_ROW;
        while (result == SQLITE_ROW) {
            result = sqlite3_step(FStatement);
        }
        return result == SQLITE_DONE;
    }
    // The first column of the first row.
    std::optional<std::int64_t> Integer() {
        if (FStatement == nullptr || sqlite3_step(FStatement) != SQLITE_ROW) {
            return std::nullopt;
        }
        return sqlite3_column_int64(FStatement, 0);
    }

  private:
    sqlite3_stmt* FStatement = nullptr;
};

class Connection {
  public:
    // Opens an existing file only: a missing database is not created.
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Close();
        }
    }
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Valid() const { return FDb != nullptr; }
    sqlite3* Get() const { return FDb; }

    bool Execute(const std::string& sql) { return Statement(FDb, sql).Run(); }

    // True when every change has reached the file and the connection is gone.
    bool Close() {
        if (FDb == nullptr) {
            return true;
        }
        const bool closed = sqlite3_close(FDb) == SQLITE_OK;
        if (!closed) {
            // Still busy: the handle goes as soon as it can, and the caller is told.
            sqlite3_close_v2(FDb);
        }
        FDb = nullptr;
        return closed;
    }

  private:
    sqlite3* FDb = nullptr;
};

// The temporary file, created here so that an existing one is never written into; removed
// again unless it has taken the database's place.
class TemporaryCopy {
  public:
    explicit TemporaryCopy(const std::string& path) : FPath(path) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        FCreated = fd >= 0;
        if (FCreated) {
            close(fd);
        }
    }
    ~TemporaryCopy() {
        if (FCreated) {
            unlink(FPath.c_str());
        }
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    bool Created() const { return FCreated; }
    const std::string& Path() const { return FPath; }

    // Gives the copy the database's permissions, makes sure it is on disk and puts it in the
    // database's place in one step, so that the name always holds a whole database.
    bool TakePlaceOf(const std::string& database) {
        struct stat original {};
        const int fd = open(FPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const bool ready = stat(database.c_str(), &original) == 0 &&
                           fchmod(fd, original.st_mode & 07777) == 0 && fsync(fd) == 0;
        close(fd);
        if (!ready || rename(FPath.c_str(), database.c_str()) != 0) {
            return false;
        }
        FCreated = false;
        return true;
    }

  private:
    std::string FPath;
    bool FCreated = false;
};

bool Unlock(Connection& db, const std::string& password) {
    if (!password.empty() &&
        sqlite3_key(db.Get(), password.data(), static_cast<int>(password.size())) != SQLITE_OK) {
        return false;
    }
    // Nothing is read before the first statement: a wrong key shows only here.
    return Statement(db.Get(), "SELECT count(*) FROM sqlite_master").Integer().has_value();
}

bool CopyHeaderValues(Connection& db) {
    for (const char* name : kHeaderValues) {
        const std::optional<std::int64_t> value =
            Statement(db.Get(), std::string("PRAGMA main.") + name).Integer();
        // Pragmas take no parameters; the value is a number read from the database itself.
        if (!value || !db.Execute(std::string("PRAGMA ") + kCopySchema + "." + name + " = " +
                                  std::to_string(*value))) {
            return false;
        }
    }
    return true;
}

// Writes every table, index, view and trigger with its content into the empty file at copyPath,
// without password.
bool ExportTo(Connection& db, const std::string& copyPath) {
    Statement attach(db.Get(), std::string("ATTACH DATABASE ?1 AS ") + kCopySchema + " KEY ''");
    if (!attach.Bind(1, copyPath) || !attach.Run()) {
        return false;
    }
    const bool copied = db.Execute(std::string("SELECT sqlcipher_export('") + kCopySchema + "')") &&
                        CopyHeaderValues(db);
    const bool detached = db.Execute(std::string("DETACH DATABASE ") + kCopySchema);
    return copied && detached;
}

// A write-ahead log that still holds changes after this program's connection has closed belongs
// to a connection open elsewhere; replayed into the copy it would ruin it.
bool HasUnsavedLog(const std::string& database) {
    struct stat logFile {};
    return stat((database + "-wal").c_str(), &logFile) == 0 && logFile.st_size > 0;
}

}  // namespace

bool TWexUtil::CompactAndRepair(const std::string& DB, const std::string& pwd) const {
    // Absolute paths are never read as URIs or special names such as ":memory:".
    const std::string database = AbsolutePath(DB);
    if (DB.empty() || database.empty()) {
        return false;
    }
    TemporaryCopy copy(database + "x");
    if (!copy.Created()) {
        return false;
    }
    Connection db(database);
    if (!db.Valid() || !Unlock(db, pwd) || !ExportTo(db, copy.Path()) || !db.Close() ||
        HasUnsavedLog(database)) {
        return false;
    }
    return copy.TakePlaceOf(database);
}
