#include "DefaultPrinter.h"

#include <QProcess>

namespace devices {

int ProcessCommandRunner::run(const ProcessCommand &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(m_timeoutMs))
        return -1;
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        process.waitForFinished(m_timeoutMs);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

ProcessCommand defaultPrinterCommand(const QString &printerName)
{
    return {QStringLiteral("lpoptions"), {QStringLiteral("-d"), printerName}};
}

bool SetDefaultPrinter(const QString &printerName, const QStringList &installedPrinters, CommandRunner &runner)
{
    if (printerName.isEmpty() || !installedPrinters.contains(printerName, Qt::CaseSensitive))
        return false;
    return runner.run(defaultPrinterCommand(printerName)) == 0;
}

} // namespace devices
