#pragma once

#include <memory>
#include <string>

namespace central {

// One service per database file: an exclusive lock on "<database>.lock", held while the service
// runs. A second service on the same file, whatever its port, is refused before it touches the
// database (creating the schema or loading postcodes under a running service would change its
// data; a second writer in the file would split its bookings).
class DatabaseLock {
public:
    // The lock, or nothing with the reason in `error` (another service holds it, or the lock file
    // cannot be made). A database that is not a file (a connection address) needs none: an empty
    // lock is returned.
    static std::unique_ptr<DatabaseLock> take(const std::string &database, std::string &error);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

private:
    explicit DatabaseLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace central
