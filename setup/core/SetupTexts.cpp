/*
 * Holds the installer's seven texts for each of three languages and fills in the product name and
 * version. The row for a language is found by its number, so the rows of kTexts, the names from
 * languageNames and the kDutch, kEnglish and kGerman constants must keep one order.
 * preselectedLanguage picks Dutch or English from the system's language name, and setupTexts falls
 * back to English for any number outside that range.
 */
#include "SetupTexts.h"

#include <array>

namespace setup {
namespace {

// %1 is the product's display name, %2 its version.
struct TextRow {
    const char16_t *caption;
    const char16_t *information;
    const char16_t *install;
    const char16_t *cancel;
    const char16_t *installing;
    const char16_t *success;
    const char16_t *failure;
};

// Rows in language order: 0 Dutch, 1 English, 2 German; a new language needs a row here, a name in
// languageNames and wider range checks.
constexpr std::array<TextRow, 3> kTexts{{
    {u" %1 %2 installatie", u"Klik <Installeren> om %1\r\nversie %2 te installeren", u"Installeren", u"Annuleren",
     u"%1 %2 wordt geïnstalleerd...", u"\r\n%1 is succesvol geïnstalleerd", u"Installatie %1 is mislukt"},
    {u" %1 %2 installation", u"Click <Install> to install %1 version %2", u"Install", u"Cancel",
     u"%1 %2 is being installed...", u"\r\n%1 has been installed successfully", u"Installation %1 has failed"},
    {u" %1 %2 Installation", u"Klick <Installieren> um %1 version %2 zu installieren", u"Installieren", u"Abbruch",
     u"%1 %2 wird installiert...", u"\r\n%1 ist erfolgreich installiert",
     u"Die Installation von %1 ist fehlgeschlagen"},
}};

} // namespace

QStringList languageNames()
{
    // The list index is the language number, so this order must match the constants.
    return {QStringLiteral("Nederlands"), QStringLiteral("English"), QStringLiteral("Deutsch")};
}

int preselectedLanguage(const QString &systemLanguageName)
{
    // A plain substring test: "Nederlands" gives kDutch, while "Deutsch" gives kEnglish, so German
    // is never preselected from the system.
    return systemLanguageName.contains(QStringLiteral("Nederland")) ? kDutch : kEnglish;
}

SetupTexts setupTexts(int language, const QString &product, const QString &version)
{
    // An out-of-range language takes the English row, so at() never throws here.
    const TextRow &row = kTexts.at(language >= kDutch && language <= kGerman ? language : kEnglish);
    // One arg() call with the values the text has places for: a product name holding "%2" stays
    // as it is, and a text without the version gets no surplus argument.
    const auto fill = [&](const char16_t *text) {
        const QString pattern = QString::fromUtf16(text);
        if (pattern.contains(QStringLiteral("%2")))
            return pattern.arg(product, version);
        // Texts with no marker, such as the button labels, come back unchanged.
        return pattern.contains(QStringLiteral("%1")) ? pattern.arg(product) : pattern;
    };
    return {fill(row.caption),    fill(row.information), fill(row.install), fill(row.cancel),
            fill(row.installing), fill(row.success),     fill(row.failure)};
}

} // namespace setup
