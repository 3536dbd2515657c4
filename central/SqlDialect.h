#pragma once

#include <string>
#include <string_view>

namespace central {

// The store's SQL is written once, in SQLite's form with numbered parameters (?1, ?2, ...).
// PostgreSQL reads it after these few rewrites, all made here:
//   ?N                      -> $N (outside quoted text)
//   INSERT OR IGNORE INTO   -> INSERT INTO ... ON CONFLICT DO NOTHING
//   CROSS JOIN ... ON       -> JOIN ... ON (SQLite's way to fix the join order)
std::string postgresSql(std::string_view sqliteSql);

// True for a PostgreSQL connection string: a postgresql:// or postgres:// URI, or a
// key=value conninfo ("host=... dbname=...").
bool isPostgresTarget(std::string_view target);

// The target as it may be printed: a URI's password and a conninfo's password value are hidden.
std::string redactedTarget(std::string_view target);

} // namespace central
