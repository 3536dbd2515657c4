#pragma once

#include "Database.h"

#include <vector>

namespace central {

// One step of a store's schema; the steps run in order, each once, and the store records the
// last version it applied.
struct Migration {
    int version;
    const char *sql;
};

// The PostgreSQL store's schema, step by step. A step is never changed once released: a change
// of the schema is a new step at the end (and the same change in the SQLite store's schema).
const std::vector<Migration> &postgresMigrations();

// Applies the steps a PostgreSQL database lacks, each in its own transaction, under a lock that
// lets several instances start at once. Returns the number of steps applied.
int migratePostgres(Database &db);

} // namespace central
