/*
 * Copies a SQLite store into an empty PostgreSQL store. copyStore checks that the target is
 * PostgreSQL and the source is not, then opens both as Store objects so that createSchema brings
 * each schema up to date. It refuses a target that already has projects. It then opens two plain
 * Database connections and copies each table inside one transaction on the target. tablesToCopy
 * decides which tables to copy and in what order, putting parents first. copyTable builds one
 * INSERT from the first row's column names and then moves the target's id sequence past the copied
 * ids.
 */
#include "StoreCopy.h"

#include "Database.h"
#include "SqlDialect.h"
#include "Store.h"

#include <algorithm>

namespace central {
namespace {

// Tables others refer to come first; the rest follow in name order.
constexpr const char *kParentsFirst[] = {"projects", "terminals", "customers", "cards"};

// Table and column names are spliced into the SQL text rather than bound, so only non-empty names
// of lowercase letters, digits and '_' pass. For example, "card_number" passes, while
// "Card-Number" and "" fail.
bool plainName(const std::string &name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Example: the tables cards, customers, mail_outbox, projects, terminals and vouchers come out as
// projects, terminals, customers, cards, mail_outbox, vouchers. A parent named in kParentsFirst
// that the file lacks is skipped.
std::vector<std::string> tablesToCopy(Database &from)
{
    // The search index's own tables (customer_search_*) are SQLite's; its rows are copied from
    // customer_search itself.
    auto listed = from.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                               "AND name NOT LIKE 'customer_search_%' ORDER BY name");
    std::vector<std::string> tables;
    while (listed.step())
        tables.push_back(listed.text(0));
    std::vector<std::string> ordered;
    for (const char *parent : kParentsFirst)
        if (std::find(tables.begin(), tables.end(), parent) != tables.end())
            ordered.emplace_back(parent);
    for (const std::string &table : tables)
        if (std::find(ordered.begin(), ordered.end(), table) == ordered.end())
            ordered.push_back(table);
    return ordered;
}

// Returns the number of rows inserted. The INSERT is built from the first row's column names, so
// an empty table builds none and returns 0. Placeholders are numbered per column, giving "?1, ?2,
// ?3" for three columns. The rowid of customer_search is selected first so that its rows keep
// their ids.
long long copyTable(Database &from, Database &to, const std::string &table)
{
    auto rows = from.prepareOnce("SELECT " + std::string(table == "customer_search" ? "rowid, " : "") + "* FROM "
                                 + table);
    std::string insert;
    long long count = 0;
    while (rows.step()) {
        if (insert.empty()) {
            std::string columns;
            std::string values;
            for (int i = 0; i < rows.columns(); ++i) {
                const std::string name = rows.columnName(i);
                if (!plainName(name))
                    throw StoreError("cannot copy the column " + table + "." + name);
                columns += (i ? ", " : "") + name;
                values += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
        }
        auto row = to.prepare(insert);
        // Each value is read from the source and bound as text.
        for (int i = 0; i < rows.columns(); ++i)
            row.bind(i + 1, rows.text(i));
        row.run();
        ++count;
    }
    // Row ids copied as they were: the next new row continues after the highest.
    auto sequence = to.prepareOnce("SELECT pg_get_serial_sequence('" + table + "', column_name) FROM "
                                   "information_schema.columns WHERE table_name = ?1 AND column_name = 'id'");
    sequence.bind(1, table);
    if (count > 0 && sequence.step() && !sequence.text(0).empty())
        to.prepareOnce("SELECT setval(pg_get_serial_sequence('" + table + "', 'id'), (SELECT MAX(id) FROM " + table
                       + "))")
            .run();
    return count;
}

} // namespace

CopyReport copyStore(const std::string &sqliteFile, const std::string &postgresTarget)
{
    CopyReport report;
    if (!isPostgresTarget(postgresTarget)) {
        report.error = "--copy-to needs a PostgreSQL database (postgresql://... or a conninfo)";
        return report;
    }
    if (isPostgresTarget(sqliteFile)) {
        report.error = "--copy-to copies a SQLite store: --db names its file";
        return report;
    }
    try {
        Store source(sqliteFile);
        source.createSchema(); // an older file gains the columns the target has
        Store target(postgresTarget);
        target.createSchema();
        // An existing project means the target is in use, and copying into it would mix two
        // stores.
        if (target.hasProjects()) {
            report.error = "the PostgreSQL database holds a store already; copy into an empty one";
            return report;
        }
        Database from(sqliteFile);
        Database to(postgresTarget);
        // The transaction covers only the target. A StoreError thrown before commit leaves nothing
        // of the copy in PostgreSQL.
        Transaction transaction(to);
        for (const std::string &table : tablesToCopy(from)) {
            if (!plainName(table))
                throw StoreError("cannot copy the table " + table);
            report.rows.emplace_back(table, copyTable(from, to, table));
        }
        transaction.commit();
    } catch (const StoreError &e) {
        report.rows.clear();
        report.error = e.what();
    }
    return report;
}

} // namespace central
