/*
 * Gives the log-in window's texts per language. loginCaptions picks a row of the caption table by
 * language index, falling back to the English row for an index outside the table. The other
 * messages know only Dutch for language 0 and English for every other language.
 */
#include "LoginTexts.h"

namespace customers {
namespace {

struct CaptionRow {
    const char16_t *title;
    const char16_t *number;
    const char16_t *pin;
    const char16_t *warning;
    const char16_t *clear;
};

// Rows are indexed by language number, with 0 Dutch and 1 English. Each row holds title, number
// label, PIN label, warning and clear-button text in CaptionRow's field order.
constexpr std::array<CaptionRow, 7> kCaptions{{
    {u"Inloggen", u"Id", u"PIN code", u"Inloggegevens onjuist", u"Invoer wissen"},
    {u"Login", u"Id", u"PIN code", u"ID or PIN code incorrect", u"Clear"},
    {u"Uloguj se", u"ID", u"PIN kod", u"ID ili PIN kod netacan", u"Izbrisati"},
    {u"Prijava", u"ID", u"PIN koda", u"ID ali PIN koda nepravilna", u"Brisanje"},
    {u"Einloggen", u"ID", u"PIN Code", u"ID oder PIN falsch", u"L\u00f6schen"},
    {u"Login", u"ID", u"Code PIN", u"Login incorrect", u"Nettoyer"},
    {u"Accesso", u"ID", u"Codice PIN", u"ID o codice PIN errato", u"Cancella"},
}};

constexpr int kDutch = 0;
constexpr int kEnglish = 1;

} // namespace

LoginCaptions loginCaptions(int language)
{
    // A negative or too large language, such as 9, takes row 1.
    const CaptionRow &row = kCaptions[language >= 0 && language < int(kCaptions.size()) ? language : kEnglish];
    return {QString::fromUtf16(row.title), QString::fromUtf16(row.number), QString::fromUtf16(row.pin),
            QString::fromUtf16(row.warning), QString::fromUtf16(row.clear)};
}

QString otherOrganisationMessage(int language)
{
    return language == kDutch ? QStringLiteral("Inlogegevens zijn aan andere organisatie gekoppeld")
                              : QStringLiteral("Login data are linked to anothe organization");
}

QString endQuestion(int language)
{
    return language == kDutch ? QStringLiteral("Zonder inloggen wordt het programma afgesloten. Afsluiten?")
                              : QStringLiteral("Without logging in the program closes. Close it?");
}

QString waitMessage(int language, int seconds)
{
    // The seconds are inserted as a whole number, so 30 gives "next try in 30 s".
    return language == kDutch ? QStringLiteral("Te vaak onjuist: volgende poging over %1 s").arg(seconds)
                              : QStringLiteral("Too many wrong tries: next try in %1 s").arg(seconds);
}

} // namespace customers
