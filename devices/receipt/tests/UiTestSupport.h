#pragma once

#include "ReceiptTestSupport.h"

#include <PrinterCatalog.h>
#include <SettingsTestSupport.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <utility>
#include <vector>

namespace devices::receipt_testing {

// Installed printers as a test wants them.
class FakeCatalog final : public PrinterCatalog {
public:
    explicit FakeCatalog(std::vector<std::pair<QString, int>> printers = {}) : m_printers(std::move(printers)) {}

    QStringList printerNames() const override
    {
        QStringList names;
        for (const auto &printer : m_printers)
            names.append(printer.first);
        return names;
    }
    int paperWidth(const QString &name) const override
    {
        for (const auto &printer : m_printers) {
            if (printer.first == name)
                return printer.second;
        }
        return 0;
    }

private:
    std::vector<std::pair<QString, int>> m_printers;
};

// The text of a PDF file as pdftotext reads it, every run of blanks made one space; empty when
// it cannot be read.
inline QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return text;
}

// Number of pictures in a PDF file as pdfimages lists them; -1 when it cannot be read.
inline int pdfImageCount(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    // Two heading lines, then one line per picture.
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return static_cast<int>(lines.size()) - 2;
}

// A small bitmap for db/ticket.bmp.
inline QImage testLogo()
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace devices::receipt_testing
