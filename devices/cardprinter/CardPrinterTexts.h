#pragma once

#include <QString>

#include <array>
#include <optional>

namespace devices {

// The card printer settings window's texts in a language.
struct PrinterSettingsTexts {
    QString caption;
    QString font;
    QString sample;
    QString print;
    QString left;
    QString center;
    QString right;
    QString alignGroup;
    QString nameGroup;
    std::array<QString, 4> modes;
    std::optional<QString> ok;     // nothing keeps the footer's own caption
    std::optional<QString> cancel;
};
PrinterSettingsTexts printerSettingsTexts(int language);

// The message of a settings window whose card printer is not installed.
QString printerMissingMessage(const QString &printerName);

// The main window's buttons.
inline constexpr char16_t kPrintCardCaption[] = u"Naam op pas drukken";
inline constexpr char16_t kPrinterSettingsHint[] = u"Printer instellingen...";
inline constexpr char16_t kPrintCustomerHint[] = u"Klant gegevens print out";

} // namespace devices
