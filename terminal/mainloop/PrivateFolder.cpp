#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace terminal::mainloop {
namespace {

constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// Why `path` is not a private folder of `uid`; empty when it is one. Looks at the entry itself,
// so a symbolic link is not followed.
QString refusal(const QString &path, uid_t uid)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return QStringLiteral("%1 cannot be examined: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(entry.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (entry.st_uid != uid)
        return QStringLiteral("%1 belongs to another user").arg(path);
    if ((entry.st_mode & kOthersBits) != 0)
        return QStringLiteral("%1 is open to other users").arg(path);
    return {};
}

} // namespace

PrivateFolder userRuntimeFolder(const QString &runtimeDir, const QString &tempDir, uid_t uid)
{
    if (!runtimeDir.isEmpty() && refusal(runtimeDir, uid).isEmpty())
        return {runtimeDir, {}};

    // The temporary folder may be unknown (a TMPDIR that does not exist gives none): never fall
    // back to the working folder.
    if (tempDir.isEmpty() || QDir::isRelativePath(tempDir))
        return {{}, QStringLiteral("no private folder for the terminal's sockets: the temporary folder \"%1\" is unusable")
                        .arg(tempDir)};
    const QString own = QDir(tempDir).filePath(QStringLiteral("stampwise-%1").arg(uid));
    // Created owner-only; when the name is taken already, the checks below judge what is there.
    if (::mkdir(QFile::encodeName(own).constData(), kOwnerOnly) != 0 && errno != EEXIST)
        return {{}, QStringLiteral("%1 cannot be created: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno)))};
    if (QString why = refusal(own, uid); !why.isEmpty())
        return {{}, why};
    return {own, {}};
}

PrivateFolder userRuntimeFolder()
{
    return userRuntimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), ::getuid());
}

QString userSocketPath(const QString &name)
{
    const PrivateFolder folder = userRuntimeFolder();
    return folder.ok() ? QDir(folder.path).filePath(name) : QString();
}

} // namespace terminal::mainloop
