#pragma once

#include <string>
#include <utility>
#include <vector>

namespace central {

struct CopyReport {
    std::string error;                                 // empty when copied
    std::vector<std::pair<std::string, long long>> rows; // table, rows copied
};

// Copies every table of a SQLite store into an empty PostgreSQL store, in one transaction
// (nothing is kept when a row fails). Both schemas are brought up to date first, then the
// SQLite file is only read. The counts of the search index are not copied: PostgreSQL does
// without them.
CopyReport copyStore(const std::string &sqliteFile, const std::string &postgresTarget);

} // namespace central
