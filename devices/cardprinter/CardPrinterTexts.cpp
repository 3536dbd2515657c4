/*
 * Supplies the settings window's texts for a language: a translated row when one exists, otherwise
 * the design texts with only the footer's captions replaced for a few languages. Rows hold UTF-16
 * literals that become QStrings when the texts are built.
 */
#include "CardPrinterTexts.h"

namespace devices {
namespace {

// One language's texts. modes holds the four name display choices in mode order, and ok or cancel
// may be null to keep the footer's own caption.
struct TextsRow {
    int language;
    const char16_t *caption;
    const char16_t *font;
    const char16_t *sample;
    const char16_t *print;
    const char16_t *left;
    const char16_t *center;
    const char16_t *right;
    const char16_t *alignGroup;
    const char16_t *nameGroup;
    std::array<const char16_t *, 4> modes;
    const char16_t *ok;
    const char16_t *cancel;
};

// Language -1 matches no lookup, so this row is reached only as the fallback; its footer captions
// are null.
constexpr TextsRow kDesign{
    -1, u"Evolis settings", u"Font", u" Sample ", u"Print", u"Left", u"Center", u"Right", u" Align ",
    u" Name display ",
    {u"First name + name addition + last name", u"First letters + name addition + last name",
     u"First name (or first letters) + name addition + last name", u"First letters + name addition + last name"},
    nullptr, nullptr};

constexpr TextsRow kTranslated[] = {
    {0, u"Print instellingen", u"Lettertype", u" Voorbeeld ", u"Afdrukken", u"Links", u"Midden", u"Rechts",
     u"Uitlijning", u"Weergave naam",
     {u"Voornaam + tussenv. + achternaam", u"Voorletters + tussenv. + achternaam",
      u"Voornaam of voorletters + tussenv. + achternaam", u"Mevrouw, meneer + tussenv. + achternaam"},
     u"Ok", u"Annuleren"},
    {4, u"Druckeinstellungen", u"Schriftart", u" Beispiel ", u"Drucken", u"Links", u"Zentriert", u"Rechts",
     u" Ausrichtung ", u" Name Wiedergabe ",
     {u"Vorname + Zusatz + Familienname", u"Initialen + Zusatz + Familienname",
      u"Vorname (wenn leer Initialen) + Zusatz + Familienname", u"Frau, Herr + Zusatz + Familienname"},
     u"OK", u"Abbruch"},
};

// Languages that keep the design texts but name their footer.
struct FooterRow {
    int language;
    const char16_t *cancel;
};
constexpr FooterRow kFooters[] = {{1, u"Cancel"}, {2, u"Poništi"}, {3, u"Preklici"}};

// A null pointer becomes an empty optional rather than an empty string, so the footer keeps its
// caption.
std::optional<QString> optionalText(const char16_t *text)
{
    return text ? std::optional<QString>(QString::fromUtf16(text)) : std::nullopt;
}

PrinterSettingsTexts fromRow(const TextsRow &row)
{
    // The modes are left empty here and filled by the loop below.
    PrinterSettingsTexts t{QString::fromUtf16(row.caption), QString::fromUtf16(row.font),
                           QString::fromUtf16(row.sample), QString::fromUtf16(row.print),
                           QString::fromUtf16(row.left), QString::fromUtf16(row.center),
                           QString::fromUtf16(row.right), QString::fromUtf16(row.alignGroup),
                           QString::fromUtf16(row.nameGroup), {}, optionalText(row.ok), optionalText(row.cancel)};
    for (std::size_t i = 0; i < row.modes.size(); ++i)
        t.modes[i] = QString::fromUtf16(row.modes[i]);
    return t;
}

} // namespace

// Example: language 0 returns its translated row. Language 2 gets the design texts with "Ok" and
// its own cancel text, and language 7 gets the design texts with the footer untouched.
PrinterSettingsTexts printerSettingsTexts(int language)
{
    for (const TextsRow &row : kTranslated)
        if (row.language == language)
            return fromRow(row);
    PrinterSettingsTexts texts = fromRow(kDesign);
    for (const FooterRow &row : kFooters)
        if (row.language == language) {
            texts.ok = QStringLiteral("Ok");
            texts.cancel = QString::fromUtf16(row.cancel);
        }
    return texts;
}

QString printerMissingMessage(const QString &printerName)
{
    return QStringLiteral("Please reinstall ") + printerName + QStringLiteral("Evolis Tattoo2 printer");
}

} // namespace devices
