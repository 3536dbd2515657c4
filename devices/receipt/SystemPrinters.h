#pragma once

#include "PrinterCatalog.h"

#include <memory>

namespace devices {

// The printers of the print system, through Qt's print support.
class QtPrinterCatalog final : public PrinterCatalog {
public:
    QStringList printerNames() const override;
    int paperWidth(const QString &name) const override;
};

class CommandRunner;

// Makes the installed printer of exactly this name the default printer (used for receipts and
// by card printing); nothing happens when no installed printer has that name. The print system's
// printers and commands unless others are given (tests).
bool SetDefaultPrinter(const QString &printerName, std::shared_ptr<const PrinterCatalog> printers = {},
                       std::shared_ptr<CommandRunner> commands = {});

} // namespace devices
