/*
 * Renders a laid-out ReceiptPage with Qt. receiptFont turns each ReceiptFont into a concrete font,
 * textWidthOn gives layoutReceipt its measuring function, makeReceiptPrinter opens either an
 * installed printer or a PDF file, pageMetrics reads the numbers layoutMetrics works from, and
 * paintReceipt draws. Measure and draw on the same printer, because text widths depend on the
 * device resolution.
 */
#include "ReceiptPainter.h"

#include <OwnerOnlyFile.h>

#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace devices {

QFont receiptFont(ReceiptFont font)
{
    switch (font) {
    case ReceiptFont::Header: {
        QFont f(QStringLiteral("Arial"), 10, QFont::Bold);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }
    case ReceiptFont::Items: {
        QFont f(QStringLiteral("Courier New"), 9);
        f.setStyleHint(QFont::TypeWriter);
        return f;
    }
    case ReceiptFont::Text: {
        QFont f(QStringLiteral("Arial"), 9);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }
    case ReceiptFont::TextBold: {
        QFont f(QStringLiteral("Arial"), 9, QFont::Bold);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }
    }
    return {};
}

TextWidth textWidthOn(const QPaintDevice *device)
{
    // QFontMetrics takes a non-const device but only reads its resolution.
    auto *target = const_cast<QPaintDevice *>(device);
    // The lambda holds the raw device pointer, so the device must outlive the returned function.
    return [target](ReceiptFont font, const QString &text) {
        return QFontMetrics(receiptFont(font), target).horizontalAdvance(text);
    };
}

std::unique_ptr<QPrinter> makeReceiptPrinter(const ReceiptPrinterChoice &choice)
{
    if (!choice.isFile()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(choice.name);
        // An unknown printer name gives nullptr rather than some default printer.
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    constexpr int kDefaultFileWidth = 800;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(choice.name);
    // File output defaults to 203 dpi and an 80 x 297 mm page without margins; widths and lengths
    // come in tenths of a millimetre, hence the division by 10.
    printer->setResolution(choice.resolution > 0 ? choice.resolution : 203);
    const int width = choice.paperWidth > 0 ? choice.paperWidth : kDefaultFileWidth;
    const int length = choice.pageLength > 0 ? choice.pageLength : 2970;
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    return printer;
}

PageMetrics pageMetrics(const QPrinter &printer, int paperWidth, bool a4)
{
    // The printer's width in dots becomes clipRight, so layoutMetrics centres on half of it.
    return {printer.logicalDpiX(), printer.width(), paperWidth, a4};
}

bool paintReceipt(QPrinter &printer, const ReceiptPage &page, const QImage &logo)
{
    // A receipt names the card and its balance: a receipt file is made owner-only before the
    // printer writes into it (the print engine keeps the permissions of a file that exists).
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && !protocol::makeOwnerOnly(QFile::encodeName(printer.outputFileName()).toStdString()))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    if (page.logo && !logo.isNull())
        painter.drawImage(*page.logo, logo);
    for (const PlacedText &text : page.texts) {
        const QFont font = receiptFont(text.font);
        painter.setFont(font);
        const QFontMetrics metrics(font, &printer);
        // PlacedText y is the top of the text while drawText takes the baseline, hence the ascent
        // of this font at the printer's resolution.
        painter.drawText(QPoint(text.x, text.y + metrics.ascent()), text.text);
    }
    return painter.end();
}

} // namespace devices
