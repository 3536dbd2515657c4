/*
 * Sets up printers and draws the card and customer-scan jobs. makeCardPrinter yields a printer for
 * an installed name or a PDF file, and previewWidthOn measures text in preview pixels so the plan
 * can align it. printCardLines and printCustomerScan each open a job through beginJob, draw, and
 * close it through endJob. Places are given in dots of a fixed resolution and scaled to the
 * printer's own resolution with toDevice.
 */
#include "CardPrinting.h"

#include "CardGeometry.h"

#include <OwnerOnlyFile.h>
#include <PrinterChoice.h>

#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>

namespace devices {
namespace {

constexpr char kCardJobTitle[] = "Stampwise card";
constexpr char kScanJobTitle[] = "Stampwise customer scan";
// A card of the common size (85.6 x 54 mm), printed landscape; the scan on A4 portrait.
constexpr QSizeF kCardSizeMm(53.98, 85.6);
constexpr int kScanFontSize = 14;
constexpr QPoint kScanTextAt(300, 200);
constexpr QPoint kScanPictureAt(300, 500);
constexpr int kScanStretch = 5;

// The scan's places are dots of an office printer (600 dpi), the card's of a card printer (300).
constexpr int kScanDpi = 600;

// Device pixels per dot: a printer at 1200 dpi with dots of 300 dpi gives 4.0.
double toDevice(const QPrinter &printer, int dpi = kCardPrintDpi)
{
    return printer.resolution() / double(dpi);
}

// Example: (100, 50) at a ratio of 2.0 becomes (200, 100), rounded to whole pixels.
QPoint onDevice(const QPrinter &printer, QPoint at, int dpi = kCardPrintDpi)
{
    const double f = toDevice(printer, dpi);
    return {qRound(at.x() * f), qRound(at.y() * f)};
}

// Cards and scans name the holder: a PDF file is made owner-only before the printer writes it.
bool beginJob(QPrinter &printer, QPainter &painter, QString *error)
{
    // The file's access is restricted before painter.begin opens it for writing; printing to a
    // device skips this step. `error` is written without a null check on each failure path, so
    // callers pass a valid pointer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && !protocol::makeOwnerOnly(QFile::encodeName(printer.outputFileName()).toStdString())) {
        *error = QStringLiteral("The print file cannot be written: ") + printer.outputFileName();
        return false;
    }
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer cannot start the job: ") + printer.printerName();
        return false;
    }
    return true;
}

bool endJob(QPainter &painter, QString *error)
{
    if (painter.end())
        return true;
    *error = QStringLiteral("The print job could not be finished.");
    return false;
}

} // namespace

std::unique_ptr<QPrinter> makeCardPrinter(const QString &printerName, PrintJob job)
{
    std::unique_ptr<QPrinter> printer;
    if (ReceiptPrinterChoice{printerName}.isFile()) {
        // For a file target the page size and resolution are set here; an installed printer keeps
        // its own resolution.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printerName);
        printer->setResolution(job == PrintJob::Card ? kCardPrintDpi : kScanDpi);
        // The card page is given portrait as 53.98 x 85.6 mm; the landscape orientation set below
        // turns it 85.6 mm wide.
        const QPageSize size =
            job == PrintJob::Card ? QPageSize(kCardSizeMm, QPageSize::Millimeter) : QPageSize(QPageSize::A4);
        printer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        // An unknown printer name gives no printer at all.
        if (info.isNull())
            return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setPageOrientation(job == PrintJob::Card ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setCopyCount(1);
    printer->setDocName(QString::fromLatin1(job == PrintJob::Card ? kCardJobTitle : kScanJobTitle));
    return printer;
}

// The width is measured in the printer's pixels, converted to card dots, then divided by three.
// Example: a printer at 1200 dpi measuring 600 pixels gives 150 dots and 50 preview pixels.
int previewWidthOn(QPrinter &printer, QFont font, int pointSize, const QString &text)
{
    font.setPointSize(pointSize);
    const int printed = QFontMetrics(font, &printer).horizontalAdvance(text);
    // Printer units of 300 dpi are three preview pixels.
    return qRound(printed / toDevice(printer) / 3.0);
}

bool printCardLines(QPrinter &printer, const QFont &font, const std::vector<CardPrintLine> &lines, QString *error)
{
    QPainter painter;
    if (!beginJob(printer, painter, error))
        return false;
    for (const CardPrintLine &line : lines) {
        QFont lineFont = font;
        lineFont.setPointSize(line.fontSize);
        painter.setFont(lineFont);
        const QPoint at = onDevice(printer, line.at);
        // drawText places text by its baseline, so the ascent is added to make `at` the top of the
        // text.
        painter.drawText(QPoint(at.x(), at.y() + QFontMetrics(lineFont, &printer).ascent()), line.text);
    }
    return endJob(painter, error);
}

QString scannedAtText(const QDateTime &moment)
{
    return QStringLiteral("Gescand op: ") + QLocale().toString(moment, QStringLiteral("ddd dd MMM hh:mm:ss"));
}

bool printCustomerScan(QPrinter &printer, const QImage &panel, const QDateTime &moment, QString *error)
{
    QPainter painter;
    if (!beginJob(printer, painter, error))
        return false;
    QFont font = painter.font();
    font.setPointSize(kScanFontSize);
    painter.setFont(font);
    const QPoint textAt = onDevice(printer, kScanTextAt, kScanDpi);
    painter.drawText(QPoint(textAt.x(), textAt.y() + QFontMetrics(font, &printer).ascent()), scannedAtText(moment));
    if (!panel.isNull()) {
        // Example: a 200 x 100 panel on a 600 dpi printer is drawn 1000 x 500 pixels.
        const QSize stretched = panel.size() * kScanStretch * toDevice(printer, kScanDpi);
        painter.drawImage(QRect(onDevice(printer, kScanPictureAt, kScanDpi), stretched), panel);
    }
    return endJob(painter, error);
}

} // namespace devices
