/*
 * Wraps a SQLite connection, its prepared statements and transactions so that each handle is
 * released by its destructor. Statement and Transaction hold a reference to a Database, which must
 * outlive them. A failed call records its code and message in the Database through Remember. A
 * Statement stays failed until Reset.
 */
#include "notes/Sqlite.h"

#include <sqlite3.h>

namespace orvanel::notes {

Database::Database(const std::string& path) {
    // The full mutex is not needed: one connection is used by one thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // SQLite may hand back a connection even when opening fails; Remember reads that connection's
    // message before it is closed below.
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Remember(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Primary codes only; Remember masks codes to their primary part as well.
    sqlite3_extended_result_codes(db_, 0);
    // Another program (the volume tool importing notes) may hold the lock for a moment.
    sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
    // Closing a null handle does nothing; with any Statement still unfinalized SQLite leaves the
    // connection open, so statements must be destroyed first.
    sqlite3_close(db_);
}

void Database::Remember(int code) {
    // Masking keeps the primary code: an extended code of 267 becomes 11, SQLITE_CORRUPT, which
    // LastFailureIsDamage tests.
    lastCode_ = code & 0xFF;
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
}

void Database::KeepFilesOnClose() {
    if (!db_) return;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

void Database::Remember(int code, std::string message) {
    // This overload stores the code exactly as given.
    lastCode_ = code;
    lastError_ = std::move(message);
}

bool Database::LastFailureIsDamage() const {
    return lastCode_ == SQLITE_CORRUPT || lastCode_ == SQLITE_NOTADB;
}

bool Database::Execute(std::string_view sql) {
    if (!db_) return false;
    const std::string text(sql);
    // sqlite3_exec runs every statement in the text in order and stops at the first error; the
    // copy supplies the NUL terminator it needs.
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Remember(rc);
    return rc == SQLITE_OK;
}

std::optional<std::string> Database::QueryText(std::string_view sql) {
    Statement s(*this, sql);
    if (!s.Next()) return std::nullopt;
    // The text is copied out before the Statement is finalized at the end of scope.
    return s.Text(0);
}

std::optional<std::int64_t> Database::QueryNumber(std::string_view sql) {
    Statement s(*this, sql);
    if (!s.Next()) return std::nullopt;
    return s.Number(0);
}

int Database::Changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
    if (!db.IsOpen()) {
        failed_ = true;
        return;
    }
    const int rc =
        sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        db_.Remember(rc);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (stmt_) {
        const int rc = sqlite3_bind_int64(stmt_, index, value);
        if (rc != SQLITE_OK) db_.Remember(rc), failed_ = true;
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (stmt_) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end once Bind returns.
        const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
        if (rc != SQLITE_OK) db_.Remember(rc), failed_ = true;
    }
    return *this;
}

bool Statement::Next() {
    // After a failure, Next keeps returning false until Reset.
    if (!stmt_ || failed_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        db_.Remember(rc);
        failed_ = true;
    }
    return false;
}

bool Statement::Run() {
    // Any rows are stepped past and discarded.
    while (Next()) {
    }
    return !failed_;
}

std::int64_t Statement::Number(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // Clearing the bindings makes every parameter NULL again before the next run.
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

Transaction::Transaction(Database& db) : db_(db) {
    // On failure Execute has recorded why; began_ stays false, so Commit refuses and the
    // destructor does nothing.
    began_ = db_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // The raw call leaves the remembered error, from whatever failed before, unchanged.
    if (began_ && !done_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Transaction::Commit() {
    if (!began_ || done_) return false;
    // A failed COMMIT leaves done_ false, so the destructor still rolls back.
    done_ = db_.Execute("COMMIT");
    return done_;
}

}  // namespace orvanel::notes
