#pragma once

#include "CardPrintPlan.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPrinter>
#include <QString>

#include <memory>

namespace devices {

// A printer set up for card printing: the installed printer of that name, or a PDF file for a
// path while PDF output is allowed (kReceiptPdfSwitch). Nothing when neither.
enum class PrintJob { Card, CustomerScan };
std::unique_ptr<QPrinter> makeCardPrinter(const QString &printerName, PrintJob job);

// Preview pixels of a text in `font` at `pointSize`, measured on the printer.
int previewWidthOn(QPrinter &printer, QFont font, int pointSize, const QString &text);

// Draws the planned lines on one landscape page. False with an error text when the job could not
// begin or end; a job that began is always ended.
bool printCardLines(QPrinter &printer, const QFont &font, const std::vector<CardPrintLine> &lines, QString *error);

// The customer panel snapshot: "Gescand op: " and the moment at (300, 200), the picture five
// times its size from (300, 500), in dots of an office printer (600 dpi); font size 14.
bool printCustomerScan(QPrinter &printer, const QImage &panel, const QDateTime &moment, QString *error);

// "Gescand op: " + the moment as "ddd dd MMM hh:mm:ss".
QString scannedAtText(const QDateTime &moment);

} // namespace devices
