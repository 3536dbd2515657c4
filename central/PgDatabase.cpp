/*
 * Wraps libpq. PgConnection opens one session with short network timeouts and sets its commit and
 * encoding behaviour. It runs plain SQL, caches server-side prepared statements by their SQL text,
 * and sorts failed results into three kinds of exception. PgStatement collects its parameters as
 * text, runs when step is first called, and then walks the rows of the one result it keeps. All
 * statement text passes through postgresSql before it reaches the server.
 */
#include "PgDatabase.h"

#include "SqlDialect.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace central {
namespace {

// Connection defaults that a conninfo may override: a server that does not answer is given up
// after some seconds instead of the system's minutes.
constexpr const char *kDefaultKeys[] = {"connect_timeout", "keepalives_idle", "keepalives_interval",
                                        "keepalives_count", "tcp_user_timeout", "dbname", nullptr};
// These line up by index with kDefaultKeys. The sixth key, "dbname", receives the caller's
// conninfo. With expand_dbname set to 1, libpq parses that value as a URI or conninfo whose
// settings override the earlier defaults.
constexpr const char *kDefaultValues[] = {"5", "10", "5", "2", "15000"};

std::string trimmed(const char *message)
{
    std::string text = message ? message : "";
    // Removes the trailing newline that libpq appends to its messages.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Discards server notices, such as those of IF NOT EXISTS, which libpq would otherwise print to
// stderr.
void ignoreNotice(void *, const char *) {}

} // namespace

PgConnection::PgConnection(const std::string &conninfo)
{
    const char *values[] = {kDefaultValues[0], kDefaultValues[1], kDefaultValues[2], kDefaultValues[3],
                            kDefaultValues[4], conninfo.c_str(), nullptr};
    m_conn = PQconnectdbParams(kDefaultKeys, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = "cannot connect to the PostgreSQL database " + redactedTarget(conninfo) + ": "
            + (m_conn ? trimmed(PQerrorMessage(m_conn)) : std::string("out of memory"));
        PQfinish(m_conn);
        m_conn = nullptr;
        throw StoreUnavailable(message);
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    // A booking is acknowledged only after its commit reached the disk, whatever the server's default.
    exec("SET synchronous_commit = on");
    // The terminals' texts are single bytes (their code page), kept byte for byte as in the SQLite
    // store: LATIN1 maps every byte to one character of the UTF-8 database and back unchanged.
    exec("SET client_encoding = 'LATIN1'");
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

std::shared_ptr<pg_result> PgConnection::checked(pg_result *raw, std::string_view what)
{
    // The result is owned with PQclear as its deleter, so it is freed on every path, including the
    // throws below.
    std::shared_ptr<pg_result> result(raw, PQclear);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        const char *count = PQcmdTuples(raw);
        // PQcmdTuples is empty for commands without a row count, which gives 0. m_changes changes
        // only on success.
        m_changes = count && *count ? std::atoi(count) : 0;
        return result;
    }
    const char *state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    const std::string code = state ? state : "";
    const std::string message =
        std::string(what) + ": " + trimmed(raw ? PQresultErrorMessage(raw) : PQerrorMessage(m_conn));
    // Class 08 (connection), 57P (the server shutting down or restarting), 53 (out of resources).
    if (PQstatus(m_conn) != CONNECTION_OK || code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0
        || code.rfind("53", 0) == 0 || code.empty())
        throw StoreUnavailable(message);
    // 40001 is a serialization failure, 40P01 a deadlock and 23505 a unique violation.
    if (code == "40001" || code == "40P01" || code == "23505")
        throw StoreConflict(message);
    throw storage::DatabaseError(message);
}

void PgConnection::exec(std::string_view sql)
{
    const auto result = checked(PQexec(m_conn, std::string(sql).c_str()), "exec");
    // COMMIT of a transaction that failed ends it with a rollback and no error: that is a failure.
    if (sql == "COMMIT" && std::string_view(PQcmdStatus(result.get())) == "ROLLBACK")
        throw storage::DatabaseError("commit: the transaction failed and was rolled back");
}

PgStatement PgConnection::prepare(std::string_view sql)
{
    const std::string key(sql);
    auto found = m_prepared.find(key);
    if (found == m_prepared.end()) {
        // Names run s1, s2 and so on from the cache size. Entries are never removed, so each name
        // stays unique on this connection, and postgresSql runs once per distinct text.
        const std::string name = "s" + std::to_string(m_prepared.size() + 1);
        checked(PQprepare(m_conn, name.c_str(), postgresSql(sql).c_str(), 0, nullptr), "prepare");
        found = m_prepared.emplace(key, name).first;
    }
    return PgStatement(*this, found->second, {});
}

PgStatement PgConnection::prepareOnce(std::string_view sql)
{
    // Unnamed and uncached: the text is sent anew with PQexecParams on each run.
    return PgStatement(*this, {}, postgresSql(sql));
}

long long PgConnection::lastInsertId()
{
    auto result = checked(PQexec(m_conn, "SELECT lastval()"), "lastval");
    return std::atoll(PQgetvalue(result.get(), 0, 0));
}

bool PgConnection::inTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    // A failed transaction that is still open (PQTRANS_INERROR) counts as in a transaction, since
    // it has yet to be rolled back.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool PgConnection::broken() const
{
    return PQstatus(m_conn) != CONNECTION_OK;
}

PgStatement::PgStatement(PgConnection &connection, std::string name, std::string sql)
    : m_connection(&connection), m_name(std::move(name)), m_sql(std::move(sql))
{
}

void PgStatement::bind(int index, long long value)
{
    // Every parameter goes in text format; integers are sent as decimal text.
    bind(index, std::string_view(std::to_string(value)));
}

void PgStatement::bind(int index, std::string_view value)
{
    if (index < 1)
        throw storage::DatabaseError("bind: parameter index " + std::to_string(index));
    // Grows to the highest index bound; gaps stay empty and are sent as NULL. For example, binding
    // only index 3 sends NULL for 1 and 2.
    if (m_values.size() < static_cast<std::size_t>(index))
        m_values.resize(static_cast<std::size_t>(index));
    m_values[static_cast<std::size_t>(index - 1)] = std::string(value);
}

void PgStatement::execute()
{
    std::vector<const char *> values;
    for (const auto &value : m_values)
        values.push_back(value ? value->c_str() : nullptr);
    const int count = static_cast<int>(values.size());
    pg_conn *conn = m_connection->m_conn;
    PGresult *raw = m_name.empty()
        ? PQexecParams(conn, m_sql.c_str(), count, nullptr, values.data(), nullptr, nullptr, 0)
        : PQexecPrepared(conn, m_name.c_str(), count, values.data(), nullptr, nullptr, 0);
    m_result = m_connection->checked(raw, "step");
}

bool PgStatement::step()
{
    // The first call runs the statement; later calls only move to the next row of the kept result.
    // A command that returns no rows yields false.
    if (!m_result) {
        execute();
        m_row = 0;
    } else {
        ++m_row;
    }
    return PQresultStatus(m_result.get()) == PGRES_TUPLES_OK && m_row < PQntuples(m_result.get());
}

long long PgStatement::integer(int column) const
{
    const char *value = PQgetvalue(m_result.get(), m_row, column);
    if (!value)
        return 0;
    // Boolean columns arrive as "t" or "f"; "f" goes on to atoll, which gives 0.
    if (value[0] == 't' && value[1] == '\0')
        return 1; // a boolean column
    return std::atoll(value);
}

std::string PgStatement::text(int column) const
{
    const char *value = PQgetvalue(m_result.get(), m_row, column);
    return value ? std::string(value, static_cast<std::size_t>(PQgetlength(m_result.get(), m_row, column)))
                 : std::string();
}

int PgStatement::columns() const
{
    // 0 before the first step, since there is no result yet.
    return m_result ? PQnfields(m_result.get()) : 0;
}

std::string PgStatement::columnName(int column) const
{
    return m_result ? PQfname(m_result.get(), column) : "";
}

} // namespace central
