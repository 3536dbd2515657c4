/*
 * Connects the printer catalog to Qt's print support and fills in defaults for SetDefaultPrinter.
 * The catalog lists the installed printers and reports a printer's default paper width. The
 * two-argument overload supplies the Qt catalog and the process runner when none are given, then
 * matches the name against the installed names.
 */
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
    // An unknown printer, or one without a valid default page size, reports width 0.
    if (info.isNull())
        return 0;
    const QPageSize size = info.defaultPageSize();
    if (!size.isValid())
        return 0;
    // The width is given in tenths of a millimetre, so 80 mm paper gives 800 and 79.54 mm rounds
    // to 795.
    return qRound(size.size(QPageSize::Millimeter).width() * 10.0);
}

bool SetDefaultPrinter(const QString &printerName, std::shared_ptr<const PrinterCatalog> printers,
                       std::shared_ptr<CommandRunner> commands)
{
    if (!printers)
        printers = std::make_shared<QtPrinterCatalog>();
    if (!commands)
        commands = std::make_shared<ProcessCommandRunner>();
    // The catalog is asked for the installed names only here, at the time of the call.
    return SetDefaultPrinter(printerName, printers->printerNames(), *commands);
}

} // namespace devices
