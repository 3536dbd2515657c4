#pragma once

#include "PrinterChoice.h"
#include "ReceiptLayout.h"

#include <QFont>
#include <QImage>

#include <memory>

class QPaintDevice;
class QPrinter;

namespace devices {

QFont receiptFont(ReceiptFont font);

// Widths measured with the fonts as they come out on this device.
TextWidth textWidthOn(const QPaintDevice *device);

// A printer set up for the choice: the installed printer, or a PDF file for a path.
std::unique_ptr<QPrinter> makeReceiptPrinter(const ReceiptPrinterChoice &choice);

PageMetrics pageMetrics(const QPrinter &printer, int paperWidth, bool a4);

// Draws one page and hands it to the spooler, or into an owner-only PDF file. False when the job
// could not begin; a job that began is always ended.
bool paintReceipt(QPrinter &printer, const ReceiptPage &page, const QImage &logo);

} // namespace devices
