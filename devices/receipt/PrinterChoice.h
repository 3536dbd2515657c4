#pragma once

#include <SettingsFile.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace devices {

// Demonstrations and tests print receipts to PDF files: with this environment variable set, a
// printer name holding a "/" is the path of a PDF file. Without it such a name is an ordinary
// printer name (that no print system has), so a mistyped printer= line cannot make the terminal
// write receipts over a file.
inline constexpr char kReceiptPdfSwitch[] = "STAMPWISE_RECEIPT_PDF";
bool receiptPdfFilesAllowed();

// The receipt printer the terminal prints on. A PDF file (see kReceiptPdfSwitch) takes a page of
// `paperWidth` (800 when 0) by `pageLength` tenths of a millimetre at `resolution` dots per inch.
struct ReceiptPrinterChoice {
    QString name;
    int paperWidth = 0; // tenths of a millimetre; 0 when the printer reports none
    int pageLength = 2970;
    int resolution = 203;

    bool isFile() const { return name.contains(QLatin1Char('/')) && receiptPdfFilesAllowed(); }
};

// Index of the configured printer among the installed ones, letter case ignored; -1 when it is
// not installed or none is configured.
int configuredPrinterIndex(const QStringList &installed, const QString &configured);

// Captions of the printer pick-one dialog; a caption left empty keeps the dialog's own.
struct PrinterPickerCaptions {
    std::optional<QString> window;
    std::optional<QString> label;
    std::optional<QString> cancel;
};
PrinterPickerCaptions printerPickerCaptions(int language);

// The message shown when the system offers no printer at all.
QString noPrinterMessage(int language);

// The settings keys of the printers the terminal chooses: the receipt (and card) printer, and
// the ordinary printer of the customer print-out.
inline constexpr std::string_view kReceiptPrinterKey = "printer";
inline constexpr std::string_view kOfficePrinterKey = "officeprinter";

// Stores the chosen printer as the settings line key + "=" + name, replacing an existing one.
terminal::WriteResult storePrinterChoice(terminal::SettingsFile &file, std::string_view key, const QString &name);
// The receipt printer: "printer=" + name.
terminal::WriteResult storeReceiptPrinter(terminal::SettingsFile &file, const QString &name);

} // namespace devices
