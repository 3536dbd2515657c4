#include "InstallFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

bool isSymLink(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool makeFolders(const QString &path, mode_t mode, const std::optional<InstallOwner> &owner)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(current);
        // An existing part may be a link to a folder (a home folder elsewhere); the installer's own
        // folders are checked for links before (Installer.cpp).
        struct stat info {};
        if (::stat(name.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (::mkdir(name.constData(), mode) != 0 && errno != EEXIST)
            return false;
        if (!settle(current, mode, owner))
            return false;
    }
    return true;
}

bool settle(const QString &path, mode_t mode, const std::optional<InstallOwner> &owner)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW: a link put in the file's place is refused, never changed through.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0;
    // Only root gives files away; a user's own files are theirs already.
    if (ok && owner && ::geteuid() == 0)
        ok = ::fchown(fd, owner->uid, owner->gid) == 0;
    ::close(fd);
    return ok;
}

} // namespace setup
