#pragma once

#include <SqliteDatabase.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace central {

// The database cannot be reached (refused, gone, restarted): the service answers 503 and tries
// again with a fresh connection on the next request.
struct StoreUnavailable : storage::DatabaseError {
    using storage::DatabaseError::DatabaseError;
};

// Another connection's work collided with this one (deadlock, a unique key taken meanwhile):
// the whole write transaction may be run again and will then see the other's result.
struct StoreConflict : storage::DatabaseError {
    using storage::DatabaseError::DatabaseError;
};

class PgConnection;

// A statement of a PostgreSQL connection; the same use as the SQLite one (bind, then step
// through the rows). It runs at the first step(), with every value sent as text.
class PgStatement {
public:
    PgStatement(PgConnection &connection, std::string name, std::string sql);
    PgStatement(PgStatement &&other) noexcept = default;
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    void bind(int index, long long value);
    void bind(int index, std::string_view value);
    bool step();
    long long integer(int column) const;
    std::string text(int column) const;
    int columns() const;
    std::string columnName(int column) const;

private:
    void execute();

    PgConnection *m_connection;
    std::string m_name; // prepared on the connection; empty: m_sql runs unprepared
    std::string m_sql;
    std::vector<std::optional<std::string>> m_values;
    std::shared_ptr<pg_result> m_result;
    int m_row = -1;
};

// One libpq connection. Commits wait for the disk (synchronous_commit on, set for the session).
class PgConnection {
public:
    // Throws StoreUnavailable when the server cannot be reached.
    explicit PgConnection(const std::string &conninfo);
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;
    ~PgConnection();

    void exec(std::string_view sql);
    // Takes SQLite-form SQL (see SqlDialect.h); each text is prepared once per connection.
    PgStatement prepare(std::string_view sql);
    PgStatement prepareOnce(std::string_view sql);
    long long lastInsertId();
    int changes() const { return m_changes; }
    bool inTransaction() const;
    bool broken() const;

private:
    friend class PgStatement;
    // Checks a result; throws the error class its SQLSTATE names.
    std::shared_ptr<pg_result> checked(pg_result *result, std::string_view what);

    pg_conn *m_conn = nullptr;
    std::unordered_map<std::string, std::string> m_prepared; // SQLite-form text -> statement name
    int m_changes = 0;
};

} // namespace central
