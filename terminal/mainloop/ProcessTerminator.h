#pragma once

#include <QList>
#include <QString>

namespace terminal::mainloop {

// Processes of this user whose program file is called `programName` (the name of the running
// executable, or the command name the kernel keeps), found through /proc. This process itself
// is never among them.
QList<qint64> findOwnProcesses(const QString &programName, const QString &procRoot = QStringLiteral("/proc"));

// Ends those processes (SIGTERM) and returns how many were asked to end.
int endOwnProcesses(const QString &programName, const QString &procRoot = QStringLiteral("/proc"));

// The camera reader's program file.
inline constexpr char16_t kCameraReaderProgram[] = u"lensreader";

} // namespace terminal::mainloop
