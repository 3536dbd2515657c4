#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace storage {

// Any failure of the database.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A prepared statement. Outside values only ever reach SQL through bind().
class Statement {
public:
    Statement(sqlite3 *db, std::string_view sql);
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

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// One SQLite connection: a busy timeout so that concurrent writers wait instead of
// failing, foreign keys on. Not shared between threads.
class Database {
public:
    explicit Database(const std::string &path);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    // Fixed SQL text only; values go through prepare() and bind().
    void exec(const char *sql);
    Statement prepare(std::string_view sql) { return Statement(m_db, sql); }
    long long lastInsertId() const;
    int changes() const;

private:
    sqlite3 *m_db = nullptr;
};

// BEGIN IMMEDIATE takes the write lock up front, so that what is read and written in between
// sees no other writer. Rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_open = true;
};

} // namespace storage
