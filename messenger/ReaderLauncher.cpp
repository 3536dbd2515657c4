/*
 * Starts the camera reader as a detached process and ends it with SIGTERM. It checks whether a
 * process id still exists by sending it signal 0. The program path defaults to the reader program
 * in the terminal's own folder.
 */
#include "ReaderLauncher.h"

#include <ProcessTerminator.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cerrno>
#include <csignal>

namespace messenger {

// Signal 0 only tests for the process; EPERM still means a process with that id exists, so it
// counts as running.
bool ReaderLauncher::running(pid_t pid) const
{
    // The detached reader is no child of the terminal: the kernel is asked whether it is there.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

QStringList ProcessReaderLauncher::argumentsFromEnvironment()
{
    return QProcess::splitCommand(qEnvironmentVariable("STAMPWISE_READER_ARGS"));
}

ProcessReaderLauncher::ProcessReaderLauncher(QString programFile, QStringList arguments)
    : m_programFile(std::move(programFile))
    , m_arguments(std::move(arguments))
{
    if (m_programFile.isEmpty())
        m_programFile = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QString::fromUtf16(terminal::mainloop::kCameraReaderProgram));
}

pid_t ProcessReaderLauncher::launch()
{
    qint64 pid = 0;
    if (!QProcess::startDetached(m_programFile, m_arguments, {}, &pid))
        return 0;
    return static_cast<pid_t>(pid);
}

void ProcessReaderLauncher::end(pid_t pid)
{
    if (pid > 0)
        ::kill(pid, SIGTERM);
}

} // namespace messenger
