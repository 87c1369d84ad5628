// The little of SQLite's C API the notes store uses, held so that nothing leaks on any way out.
//
// Owns: Database (one connection), Statement (one prepared statement, its bindings and rows)
// and Transaction (BEGIN IMMEDIATE ... COMMIT, rolled back when left uncommitted). Uses
// libsqlite3 and the standard library only.
//
// Errors: every call that can fail returns false or an empty value and leaves SQLite's result
// code and message in the Database (LastCode, LastError), because only the caller knows
// whether a failure means a damaged file, a busy one or a full disk. Nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orvanel::notes {

class Database {
  public:
    // Opens (creating it when missing) the file; check IsOpen and LastError.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Runs statements that give no rows (schema, pragmas that set).
    bool Execute(std::string_view sql);
    // The first column of the first row of a query, as text or as a number.
    std::optional<std::string> QueryText(std::string_view sql);
    std::optional<std::int64_t> QueryNumber(std::string_view sql);
    // SQLite's primary result code of the last failure (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
    int LastCode() const { return lastCode_; }
    const std::string& LastError() const { return lastError_; }
    // Whether the last failure says the file's content is damaged, not busy or unwritable.
    bool LastFailureIsDamage() const;
    // The number of rows the last INSERT, UPDATE or DELETE changed.
    int Changes() const;

    // Leaves the files as they are when the connection closes: no checkpoint into the database
    // file and the log not deleted, so that a damaged database is set aside as it was found.
    void KeepFilesOnClose();

    sqlite3* Handle() { return db_; }
    void Remember(int code);  // records the code and message of a failed call
    void Remember(int code, std::string message);

  private:
    sqlite3* db_ = nullptr;
    int lastCode_ = 0;
    std::string lastError_;
};

class Statement {
  public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return stmt_ != nullptr; }
    // Parameters count from 1, as in SQLite.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    // Steps once: true with a row to read; false when done or failed (see Failed).
    bool Next();
    // Steps to the end of a statement that gives no rows; false on failure.
    bool Run();
    bool Failed() const { return failed_; }
    std::int64_t Number(int column) const;
    std::string Text(int column) const;
    // Ready to run again with new bindings.
    void Reset();

  private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

// BEGIN IMMEDIATE at once, so that a writer waits for the lock at the start rather than
// failing half way; rolled back unless Commit succeeded.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Began() const { return began_; }
    // True once COMMIT has returned: only then is what was written on the disk.
    bool Commit();

  private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
};

}  // namespace orvanel::notes
