/*
 * Sends the store's statement and connection calls to whichever of the two backends was opened.
 * Statement holds either kind of statement, and std::visit passes each bind, step and read to it.
 * Database opens one connection in its constructor, and a null m_pg means SQLite everywhere.
 * Transaction begins on construction, is a savepoint inside an open one, and rolls back in its
 * destructor unless commit() ran.
 */
#include "Database.h"

#include "SqlDialect.h"

namespace central {

Statement &Statement::bind(int index, long long value)
{
    std::visit([&](auto &s) { s.bind(index, value); }, m_impl);
    return *this;
}

Statement &Statement::bind(int index, std::string_view value)
{
    std::visit([&](auto &s) { s.bind(index, value); }, m_impl);
    return *this;
}

bool Statement::step()
{
    return std::visit([](auto &s) { return s.step(); }, m_impl);
}

// Steps to the end so the statement runs completely; any rows it yields are thrown away.
void Statement::run()
{
    while (step()) {
    }
}

long long Statement::integer(int column) const
{
    return std::visit([&](const auto &s) { return s.integer(column); }, m_impl);
}

std::string Statement::text(int column) const
{
    return std::visit([&](const auto &s) { return s.text(column); }, m_impl);
}

int Statement::columns() const
{
    return std::visit([](const auto &s) { return s.columns(); }, m_impl);
}

std::string Statement::columnName(int column) const
{
    return std::visit([&](const auto &s) { return s.columnName(column); }, m_impl);
}

Database::Database(const std::string &target)
{
    if (isPostgresTarget(target))
        m_pg = std::make_unique<PgConnection>(target);
    else
        m_sqlite = std::make_unique<storage::Database>(target);
}

void Database::exec(const char *sql)
{
    if (m_pg)
        m_pg->exec(sql);
    else
        m_sqlite->exec(sql);
}

Statement Database::prepare(std::string_view sql)
{
    if (m_pg)
        return m_pg->prepare(sql);
    return m_sqlite->prepare(sql);
}

Statement Database::prepareOnce(std::string_view sql)
{
    if (m_pg)
        return m_pg->prepareOnce(sql);
    return m_sqlite->prepareOnce(sql);
}

long long Database::lastInsertId()
{
    return m_pg ? m_pg->lastInsertId() : m_sqlite->lastInsertId();
}

int Database::changes() const
{
    return m_pg ? m_pg->changes() : m_sqlite->changes();
}

bool Database::inTransaction() const
{
    return m_pg ? m_pg->inTransaction() : m_sqlite->inTransaction();
}

void Database::resetStatements()
{
    if (m_sqlite)
        m_sqlite->resetStatements();
}

bool Database::broken() const
{
    return m_pg && m_pg->broken();
}

const char *Database::rowLock() const
{
    // Outside a transaction PostgreSQL would release the row lock when the statement ends, so the
    // clause is added only inside one.
    return m_pg && m_pg->inTransaction() ? " FOR UPDATE" : "";
}

void Database::lockKey(std::string_view key)
{
    if (m_pg)
        prepare("SELECT pg_advisory_xact_lock(hashtextextended(?1, 0))").bind(1, key).run();
}

Transaction::Transaction(Database &db) : m_db(db), m_nested(db.inTransaction())
{
    // m_nested is read before BEGIN, so only the outermost Transaction sends BEGIN. All savepoints
    // share one name, which refers to the most recent one.
    if (m_nested)
        m_db.exec("SAVEPOINT part");
    else
        m_db.exec(m_db.dialect() == Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            // ROLLBACK TO undoes the savepoint's work but keeps it open, so RELEASE ends it; the
            // outer transaction carries on.
            m_db.exec(m_nested ? "ROLLBACK TO part; RELEASE part" : "ROLLBACK");
        } catch (const StoreError &) {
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

} // namespace central
