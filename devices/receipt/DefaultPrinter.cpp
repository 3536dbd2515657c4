/*
 * Makes an installed printer the default by running "lpoptions -d NAME". SetDefaultPrinter tries
 * the given name first, then its queue form with blanks, "/", "#" and control characters turned
 * into "_". It hands the command to a CommandRunner; the QProcess runner reports a failed start, a
 * timeout or a crash as -1.
 */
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
    // A process still running after the timeout is killed and waited for again, so a hang also
    // gives -1.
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

QString printQueueName(const QString &printerName)
{
    QString queue = printerName;
    for (QChar &c : queue)
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('#') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return queue;
}

bool SetDefaultPrinter(const QString &printerName, const QStringList &installedPrinters, CommandRunner &runner)
{
    if (printerName.isEmpty())
        return false;
    for (const QString &name : {printerName, printQueueName(printerName)})
        if (installedPrinters.contains(name, Qt::CaseSensitive))
            return runner.run(defaultPrinterCommand(name)) == 0;
    return false;
}

} // namespace devices
