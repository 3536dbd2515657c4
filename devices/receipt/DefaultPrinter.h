#pragma once

#include <QString>
#include <QStringList>

namespace devices {

// A program and its arguments, run directly (never through a shell).
struct ProcessCommand {
    QString program;
    QStringList arguments;

    bool operator==(const ProcessCommand &) const = default;
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // The command's exit code; -1 when it could not start or did not finish in time.
    virtual int run(const ProcessCommand &command) = 0;
};

// Runs commands with QProcess and waits at most `timeoutMs` for each.
class ProcessCommandRunner final : public CommandRunner {
public:
    explicit ProcessCommandRunner(int timeoutMs = 10000) : m_timeoutMs(timeoutMs) {}
    int run(const ProcessCommand &command) override;

private:
    int m_timeoutMs;
};

// The print system's command that makes a printer the user's default: lpoptions -d NAME.
ProcessCommand defaultPrinterCommand(const QString &printerName);

// The print system's queue name of a printer named as a person would: the print system allows
// no blank, "/" or "#" in a queue name and its tools put "_" in their place
// ("Zebra ZXP Series 1 USB Card Printer" is the queue Zebra_ZXP_Series_1_USB_Card_Printer).
QString printQueueName(const QString &printerName);

// Makes the installed printer of exactly this name, or of its queue name, the default printer.
// Nothing happens when no installed printer has either. True when the command ran and succeeded.
bool SetDefaultPrinter(const QString &printerName, const QStringList &installedPrinters, CommandRunner &runner);

} // namespace devices
