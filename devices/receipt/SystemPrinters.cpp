#include "SystemPrinters.h"

#include "DefaultPrinter.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace devices {

QStringList QtPrinterCatalog::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

int QtPrinterCatalog::paperWidth(const QString &name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return 0;
    const QPageSize size = info.defaultPageSize();
    if (!size.isValid())
        return 0;
    return qRound(size.size(QPageSize::Millimeter).width() * 10.0);
}

bool SetDefaultPrinter(const QString &printerName)
{
    ProcessCommandRunner runner;
    return SetDefaultPrinter(printerName, QtPrinterCatalog().printerNames(), runner);
}

} // namespace devices
