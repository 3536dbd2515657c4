#pragma once

#include <SqliteDatabase.h>

namespace central {

// Any failure of the database; the service answers it with its "service failure" reply.
using StoreError = storage::DatabaseError;
using storage::Database;
using storage::Statement;
using storage::Transaction;

} // namespace central
