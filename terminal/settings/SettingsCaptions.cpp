/*
 * Returns the settings dialog captions for a language id from a fixed table, filling each caption
 * a language lacks from the English row.
 */
#include "SettingsCaptions.h"

#include <array>

namespace terminal {
namespace {

struct CaptionRow {
    const char16_t *title;
    const char16_t *printInvoice;
    const char16_t *layout;
    const char16_t *close;
};

// By language id; nullptr: no caption of its own, the English one is shown.
constexpr std::array<CaptionRow, 7> kCaptions = {{
    {u"Instellingen", u"Bon printen", u"Lay-out kassabon", u"Annuleren"},
    {u"Settings", u"Print receipt", u"Layout receipt", u"Close"},
    {nullptr, nullptr, u"Lay-out receipt", u"Zatvori"},
    {u"Nastavitve", u"Print prejemu", u"Postavitev prejemu", u"Zapri"},
    {u"Einstellungen", u"Empfang drucken", u"Layout Empfang", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
}};

QString pick(const char16_t *own, const char16_t *english)
{
    // own is null for a caption the language lacks, and english is never null because row 1 has
    // all four captions.
    return QString::fromUtf16(own ? own : english);
}

} // namespace

SettingsDialogCaptions settingsDialogCaptions(int language)
{
    // Row 1 is English; ids below 0 or above 6 use it whole.
    const CaptionRow &english = kCaptions[1];
    const CaptionRow &row = language >= 0 && language < static_cast<int>(kCaptions.size())
        ? kCaptions[static_cast<std::size_t>(language)]
        : english;
    // The Ok caption is the same in every language.
    return {pick(row.title, english.title), pick(row.printInvoice, english.printInvoice),
            pick(row.layout, english.layout), pick(row.close, english.close), QStringLiteral("Ok")};
}

} // namespace terminal
