#pragma once

#include <QString>
#include <QStringList>

namespace devices {

// The printers the system offers.
class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    // Installed printer names in the order the system lists them.
    virtual QStringList printerNames() const = 0;
    // Paper width of a printer's default page in tenths of a millimetre; 0 when it reports none.
    virtual int paperWidth(const QString &name) const = 0;
};

} // namespace devices
