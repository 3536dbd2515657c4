// A connection of this process keeps its locks, and so its WAL, whatever other connections to the
// same file are opened meanwhile; the files stay owner-only.
#include "SqliteDatabase.h"

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>

namespace {

using protocol::testing::TempDir;

// What the sqlite3 program prints for `sql`, opening the file read-write as an operator's query
// or a backup script would; the process ends before this returns.
std::string outsideQuery(const std::string &file, const std::string &sql)
{
    const std::string command = "sqlite3 '" + file + "' '" + sql + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "(no sqlite3)";
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe))
        output += chunk;
    pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

long long count(storage::Database &db)
{
    auto s = db.prepare("SELECT COUNT(*) FROM t");
    s.step();
    return s.integer(0);
}

// Opening a second connection once closed descriptors of the database, -wal and -shm files and so
// dropped the first one's locks: an outside opener then took itself for the last connection,
// checkpointed and removed the WAL, and the first connection's later commits went into the removed
// file, lost to every other process.
TEST(SqliteDatabase, anotherConnectionOfTheProcessLeavesTheLocksOfTheFirst)
{
    TempDir dir;
    const std::string file = dir.file("bookings.db");
    storage::Database first(file);
    first.exec("PRAGMA journal_mode = WAL");
    first.exec("CREATE TABLE t (n INTEGER)");
    first.exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(count(first), 1);

    {
        storage::Database second(file);
        EXPECT_EQ(count(second), 1);
    }
    storage::Database third(file);
    ASSERT_EQ(outsideQuery(file, "SELECT COUNT(*) FROM t"), "1");

    first.exec("INSERT INTO t VALUES (2)");
    EXPECT_EQ(outsideQuery(file, "SELECT COUNT(*) FROM t"), "2") << "a commit of the first connection is lost";
    EXPECT_EQ(count(third), 2);
}

TEST(SqliteDatabase, filesAreOwnerOnlyAndOlderOpenOnesAreTightened)
{
    TempDir dir;
    const std::string fresh = dir.file("fresh.db");
    {
        storage::Database db(fresh);
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("CREATE TABLE t (n INTEGER)");
        for (const char *suffix : {"", "-wal", "-shm"}) {
            struct stat info {};
            ASSERT_EQ(stat((fresh + suffix).c_str(), &info), 0) << suffix;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
        }
    }
    const std::string old = dir.file("old.db");
    ASSERT_EQ(outsideQuery(old, "PRAGMA journal_mode = WAL; CREATE TABLE t (n INTEGER)"), "wal");
    chmod(old.c_str(), 0644);
    storage::Database db(old);
    EXPECT_EQ(count(db), 0);
    struct stat info {};
    ASSERT_EQ(stat(old.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_THROW(storage::Database(dir.file("no-such-folder/x.db")), storage::DatabaseError);
}

} // namespace
