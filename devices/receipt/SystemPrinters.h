#pragma once

#include "PrinterCatalog.h"

namespace devices {

// The printers of the print system, through Qt's print support.
class QtPrinterCatalog final : public PrinterCatalog {
public:
    QStringList printerNames() const override;
    int paperWidth(const QString &name) const override;
};

// Makes the installed printer of exactly this name the default printer (used for receipts and
// by card printing); nothing happens when no installed printer has that name.
bool SetDefaultPrinter(const QString &printerName);

} // namespace devices
