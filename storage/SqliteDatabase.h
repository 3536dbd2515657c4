#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace storage {

// Any failure of the database.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A prepared statement. Outside values only ever reach SQL through bind(). A statement taken
// from its connection's cache is reset and handed back when this object ends.
class Statement {
public:
    // Owns a statement of its own (finalised at the end).
    Statement(sqlite3 *db, std::string_view sql);
    // Borrows a cached statement; `inUse` is its cache slot's mark, cleared at the end.
    Statement(sqlite3 *db, sqlite3_stmt *statement, bool *inUse);
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;
    ~Statement();

    Statement &bind(int index, long long value);
    Statement &bind(int index, std::string_view value);
    // True while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    long long integer(int column) const;
    std::string text(int column) const;
    int columns() const;
    std::string columnName(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool *m_inUse = nullptr;
};

// One SQLite connection: WAL journal, every commit synced to disk (synchronous FULL, a setting
// of the connection, so set on each), a busy timeout so that a writer of another process is
// waited for, foreign keys on. Each SQL text is prepared once and reused. Not shared between
// threads.
class Database {
public:
    explicit Database(const std::string &path);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    // Fixed SQL text only; values go through prepare() and bind().
    void exec(const char *sql);
    // The connection's prepared statement for this text (a fresh one while that is in use).
    Statement prepare(std::string_view sql);
    // A statement of its own, finalised after use: for SQL whose text varies with the request,
    // which the cache would keep in every variant.
    Statement prepareOnce(std::string_view sql) { return Statement(m_db, sql); }
    long long lastInsertId() const;
    int changes() const;
    bool inTransaction() const;
    // Resets every statement still running. SQLite skips its automatic WAL checkpoint when the
    // committing connection has one open, and the WAL would then grow without end.
    void resetStatements();

private:
    struct Cached {
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };
    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, Cached> m_cache;
};

// BEGIN IMMEDIATE takes the write lock up front, so a booking reads and writes the card
// without another writer in between. Rolled back unless committed. Inside a transaction that is
// already open (several bookings committed together) it is a savepoint of that one instead:
// its own work is undone alone, and commit() only keeps it for the outer commit.
class Transaction {
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_nested = false;
    bool m_open = true;
};

} // namespace storage
