#pragma once

// The store the behaviour tests run against. The default run uses SQLite files; the run with
// STAMPCENTRAL_TEST_STORE=postgres (a CTest entry of its own) sends the same cases to databases
// on a PostgreSQL server the test process starts for itself.
#include "PostgresServer.h"

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace central::testing {

inline bool testingPostgres()
{
    const char *store = std::getenv("STAMPCENTRAL_TEST_STORE");
    return store && std::string_view(store) == "postgres";
}

// A new, empty store: the file in `dir`, or a database of its own on the test server.
inline std::string freshStore(const protocol::testing::TempDir &dir, const std::string &file)
{
    return testingPostgres() ? PostgresServer::shared().createDatabase() : dir.file(file);
}

} // namespace central::testing

// For the cases about SQLite's files alone.
#define SKIP_UNLESS_SQLITE()                                                                                           \
    if (central::testing::testingPostgres())                                                                           \
    GTEST_SKIP() << "SQLite's own files"
