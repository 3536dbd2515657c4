/*
 * Finds and signals the other processes of the same user that run a named program, by scanning a
 * /proc-style folder. Each numeric entry must show the caller's real uid in its status file, then
 * a matching command name or executable link target. findOwnProcesses collects the pids, leaving
 * out this process, and endOwnProcesses sends each one SIGTERM and counts the sends that
 * succeeded.
 */
#include "ProcessTerminator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace terminal::mainloop {
namespace {

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 4096 bytes; a file that cannot be opened gives an empty array, which the
    // callers treat as no match.
    return file.read(4096);
}

// The real user id from the "Uid:" line of /proc/<pid>/status; -1 when unreadable.
qint64 realUid(const QString &processFolder)
{
    for (const QByteArray &line : readSmallFile(processFolder + QStringLiteral("/status")).split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // The Uid line holds the real, effective, saved and filesystem ids; simplified() folds the
        // tabs into single blanks, so field 0 is the real id.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qint64 uid = fields.value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

bool runs(const QString &processFolder, const QString &programName)
{
    // The kernel keeps at most 15 characters of the command name.
    const QString command = QString::fromLocal8Bit(readSmallFile(processFolder + QStringLiteral("/comm"))).trimmed();
    if (!command.isEmpty() && command == programName.left(15))
        return true;
    // When the command name is empty or differs, the executable's file name is compared instead;
    // an empty link target never matches.
    const QString executable = QFileInfo(processFolder + QStringLiteral("/exe")).symLinkTarget();
    return !executable.isEmpty() && QFileInfo(executable).fileName() == programName;
}

} // namespace

QList<qint64> findOwnProcesses(const QString &programName, const QString &procRoot)
{
    QList<qint64> found;
    if (programName.isEmpty())
        return found;
    const qint64 ownPid = ::getpid();
    const qint64 ownUid = ::getuid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // Skips non-numeric entries such as "self", pid 0 or less, and this process itself.
        if (!numeric || pid <= 0 || pid == ownPid)
            continue;
        const QString folder = procRoot + QLatin1Char('/') + entry;
        if (realUid(folder) == ownUid && runs(folder, programName))
            found.append(pid);
    }
    return found;
}

int endOwnProcesses(const QString &programName, const QString &procRoot)
{
    int ended = 0;
    for (const qint64 pid : findOwnProcesses(programName, procRoot))
        if (::kill(static_cast<pid_t>(pid), SIGTERM) == 0)
            ++ended;
    return ended;
}

} // namespace terminal::mainloop
