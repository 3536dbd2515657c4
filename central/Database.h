#pragma once

#include "PgDatabase.h"

#include <SqliteDatabase.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace central {

// Any failure of the database; the service answers it with its "service failure" reply
// (StoreUnavailable: HTTP 503).
using StoreError = storage::DatabaseError;

enum class Dialect { Sqlite, Postgres };

// A prepared statement of either store; outside values only ever reach SQL through bind().
class Statement {
public:
    Statement(storage::Statement statement) : m_impl(std::move(statement)) {}
    Statement(PgStatement statement) : m_impl(std::move(statement)) {}

    Statement &bind(int index, long long value);
    Statement &bind(int index, std::string_view value);
    // True while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    long long integer(int column) const;
    std::string text(int column) const;
    // The result's columns (on PostgreSQL after the first step()).
    int columns() const;
    std::string columnName(int column) const;

private:
    std::variant<storage::Statement, PgStatement> m_impl;
};

// The store's connection: a SQLite file (the default) or a PostgreSQL database. The store's SQL
// is written in SQLite's form; the PostgreSQL side rewrites the few differences (SqlDialect.h).
// Not shared between threads.
class Database {
public:
    // A file name, or a PostgreSQL URI or conninfo (isPostgresTarget).
    explicit Database(const std::string &target);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Dialect dialect() const { return m_pg ? Dialect::Postgres : Dialect::Sqlite; }
    // Fixed SQL text only; values go through prepare() and bind().
    void exec(const char *sql);
    // The connection's prepared statement for this text.
    Statement prepare(std::string_view sql);
    // A statement of its own, for SQL whose text varies with the request.
    Statement prepareOnce(std::string_view sql);
    long long lastInsertId();
    int changes() const;
    bool inTransaction() const;
    // SQLite: resets every statement still running (see storage::Database).
    void resetStatements();
    // The connection was lost; it is not used again.
    bool broken() const;
    // Appended to the read of a row the transaction goes on to change. PostgreSQL locks the row
    // until the commit, so another instance's booking on the card waits and then reads the new
    // balance; SQLite's write transaction holds the whole file already.
    const char *rowLock() const;
    // Serialises the transactions that carry the same key (a request token) until they end: the
    // same request sent to two instances at once is booked by one and answered from it by the
    // other. Nothing to do on SQLite, whose writes are one at a time.
    void lockKey(std::string_view key);

private:
    std::unique_ptr<storage::Database> m_sqlite;
    std::unique_ptr<PgConnection> m_pg;
};

// A write transaction: BEGIN IMMEDIATE on SQLite (the write lock up front), BEGIN on
// PostgreSQL. Rolled back unless committed. Inside a transaction that is already open it is a
// savepoint of that one: its own work is undone alone, and commit() keeps it for the outer commit.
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

} // namespace central
