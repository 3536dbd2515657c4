/*
 * Maps printer settings to terminal data. It finds the configured printer among the installed ones
 * with letter case ignored and supplies the pick-dialog captions and the no-printer message by
 * language. It writes the chosen name under a settings key through SettingsFile, after refusing
 * names that would break the line. The PDF switch counts as on whenever its environment variable
 * is not empty.
 */
#include "PrinterChoice.h"

#include <CodePage.h>
#include <LanguageTexts.h>

#include <array>

namespace devices {
namespace {

struct PickerRow {
    const char16_t *window;
    const char16_t *label;
    const char16_t *cancel;
};

// By language id 0 to 4; other languages keep the dialog's own captions.
constexpr std::array<PickerRow, 5> kPickerCaptions{{
    {u"Selectie printer", u"Printer", u"Annuleren"},
    {u"Select printer", u"Printer", u"Cancel"},
    {u"Select printer", u"Printer", u"Otkaži"},
    {u"Izbira tiskalnika", u"Tiskalnik", u"Preklici"},
    {u"Drucker-Auswahl", u"Drucker", u"Abbruch"},
}};

constexpr terminal::LanguageTexts kNoPrinter{{
    u"Er is geen printer geïnstalleerd.\r\nEr worden geen bonnen geprint tot de volgende start.",
    u"No printer is installed.\r\nReceipts will not be printed until the next start.",
}};

} // namespace

bool receiptPdfFilesAllowed()
{
    return !qEnvironmentVariableIsEmpty(kReceiptPdfSwitch);
}

// The first match wins when installed names differ only in letter case. An empty configured name
// never matches, not even an empty installed name.
int configuredPrinterIndex(const QStringList &installed, const QString &configured)
{
    if (configured.isEmpty())
        return -1;
    for (qsizetype i = 0; i < installed.size(); ++i) {
        if (installed.at(i).compare(configured, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

PrinterPickerCaptions printerPickerCaptions(int language)
{
    // A language outside 0 to 4 gets empty optionals for all captions, so the dialog keeps every
    // caption of its own.
    if (language < 0 || language >= static_cast<int>(kPickerCaptions.size()))
        return {};
    const PickerRow &row = kPickerCaptions[static_cast<std::size_t>(language)];
    return {QString::fromUtf16(row.window), QString::fromUtf16(row.label), QString::fromUtf16(row.cancel)};
}

QString noPrinterMessage(int language)
{
    return kNoPrinter.pick(language);
}

terminal::WriteResult storePrinterChoice(terminal::SettingsFile &file, std::string_view key, const QString &name)
{
    // A line break would end the settings line early and start another one.
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return {false, QStringLiteral("The printer name cannot be stored.")};
    return file.writeKey(key, terminal::toWire(name));
}

terminal::WriteResult storeReceiptPrinter(terminal::SettingsFile &file, const QString &name)
{
    return storePrinterChoice(file, kReceiptPrinterKey, name);
}

} // namespace devices
