#include "ReaderLauncher.h"

#include <ProcessTerminator.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <csignal>

namespace messenger {

ProcessReaderLauncher::ProcessReaderLauncher(QString programFile)
    : m_programFile(std::move(programFile))
{
    if (m_programFile.isEmpty())
        m_programFile = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QString::fromUtf16(terminal::mainloop::kCameraReaderProgram));
}

pid_t ProcessReaderLauncher::launch()
{
    qint64 pid = 0;
    if (!QProcess::startDetached(m_programFile, {}, {}, &pid))
        return 0;
    return static_cast<pid_t>(pid);
}

void ProcessReaderLauncher::end(pid_t pid)
{
    if (pid > 0)
        ::kill(pid, SIGTERM);
}

} // namespace messenger
