#include "DatabaseLock.h"

#include "SqlDialect.h"

#include <OwnerOnlyFile.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace central {

std::unique_ptr<DatabaseLock> DatabaseLock::take(const std::string &database, std::string &error)
{
    // Several services on one PostgreSQL database are the point of that store: no lock there.
    if (isPostgresTarget(database))
        return std::unique_ptr<DatabaseLock>(new DatabaseLock(-1));
    // A file of its own: SQLite's locks on the database are POSIX locks, which this process must
    // never disturb by opening and closing the database file itself.
    const std::string file = database + ".lock";
    const int fd = protocol::openOwnerOnly(file, O_RDWR);
    if (fd < 0) {
        error = "cannot open the lock file " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int failure = errno;
        ::close(fd);
        error = failure == EWOULDBLOCK
            ? "another stampcentral serves the database " + database + " (it holds " + file + ")"
            : "cannot lock " + file + ": " + std::strerror(failure);
        return nullptr;
    }
    return std::unique_ptr<DatabaseLock>(new DatabaseLock(fd));
}

DatabaseLock::~DatabaseLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace central
