#include "SqliteDatabase.h"

#include <OwnerOnlyFile.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

namespace storage {
namespace {

constexpr int kBusyTimeoutMs = 10000;

[[noreturn]] void fail(sqlite3 *db, std::string_view what)
{
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Bookings and customers' data: the file is its owner's alone. SQLite gives the -wal and -shm
// files the permissions of the database file, so creating that owner-only covers them; files
// left by an older, more open set-up are tightened too. Never through a descriptor: closing any
// descriptor of the file drops every POSIX lock the process holds on it, and another connection
// of this process would then lose the locks that keep other processes from checkpointing and
// removing the WAL under it. The mutex keeps a connection of this process from opening a file
// that another one is still creating.
void makeDatabaseOwnerOnly(const std::string &path)
{
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        return;
    static std::mutex creating;
    const std::lock_guard lock(creating);
    // A link is never followed: it could lead the data anywhere.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        throw DatabaseError(path + " is a symbolic link: not opened");
    if (!protocol::createOwnerOnlyIfMissing(path))
        throw DatabaseError("cannot create " + path + " owner-only: " + std::strerror(errno));
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        protocol::tightenIfPresent(path + suffix);
}

} // namespace

Statement::Statement(sqlite3 *db, std::string_view sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

Statement::Statement(sqlite3 *db, sqlite3_stmt *statement, bool *inUse)
    : m_db(db), m_statement(statement), m_inUse(inUse)
{
    *m_inUse = true;
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement), m_inUse(other.m_inUse)
{
    other.m_statement = nullptr;
    other.m_inUse = nullptr;
}

Statement::~Statement()
{
    if (!m_inUse) {
        sqlite3_finalize(m_statement);
        return;
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    *m_inUse = false;
}

Statement &Statement::bind(int index, long long value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

Statement &Statement::bind(int index, std::string_view value)
{
    // An empty view may carry no pointer, which SQLite would store as NULL rather than as "".
    const char *text = value.data() ? value.data() : "";
    if (sqlite3_bind_text(m_statement, index, text, static_cast<int>(value.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, "step");
}

void Statement::run()
{
    while (step()) {
    }
}

long long Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string Statement::text(int column) const
{
    const auto *bytes = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(size)) : std::string();
}

int Statement::columns() const
{
    return sqlite3_column_count(m_statement);
}

std::string Statement::columnName(int column) const
{
    const char *name = sqlite3_column_name(m_statement, column);
    return name ? name : "";
}

Database::Database(const std::string &path)
{
    makeDatabaseOwnerOnly(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = std::string("cannot open ") + path + ": "
            + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        throw DatabaseError(message);
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA synchronous = FULL");
    // After a checkpoint the WAL file is cut back to this size instead of keeping its largest.
    exec("PRAGMA journal_size_limit = 4194304");
}

Database::~Database()
{
    for (auto &entry : m_cache)
        sqlite3_finalize(entry.second.statement);
    sqlite3_close(m_db);
}

Statement Database::prepare(std::string_view sql)
{
    auto found = m_cache.find(std::string(sql));
    if (found == m_cache.end()) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr)
            != SQLITE_OK)
            fail(m_db, "prepare");
        found = m_cache.emplace(std::string(sql), Cached{statement, false}).first;
    }
    if (found->second.inUse)
        return Statement(m_db, sql);
    return Statement(m_db, found->second.statement, &found->second.inUse);
}

void Database::resetStatements()
{
    for (sqlite3_stmt *s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
        if (sqlite3_stmt_busy(s))
            sqlite3_reset(s);
}

void Database::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

long long Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

Transaction::Transaction(Database &db) : m_db(db), m_nested(db.inTransaction())
{
    m_db.exec(m_nested ? "SAVEPOINT part" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_db.exec(m_nested ? "ROLLBACK TO part; RELEASE part" : "ROLLBACK");
        } catch (const DatabaseError &) {
            // Nothing to undo when the transaction already ended with an error.
        }
    }
}

void Transaction::commit()
{
    if (!m_nested)
        m_db.resetStatements();
    m_db.exec(m_nested ? "RELEASE part" : "COMMIT");
    m_open = false;
}

} // namespace storage
