/*
 * Supplies the user-facing texts of the booking flow in the terminal's languages. Two constant
 * tables map service reply codes and card types to seven-language texts. The lookup functions scan
 * them front to back, take the first matching row and pick the language through pickOrKeep. The
 * fixed-message helpers build Dutch text for language 0 and English for every other language,
 * joining lines with CR LF.
 */
#include "BookingMessages.h"

#include <array>

namespace transactions {
namespace {

using terminal::LanguageTexts;

// One row per service reply code; `panel` is the result panel's text, and
// `followedByRequiredBalance` makes serviceCodeText append the required balance to the main text,
// which only code 450 uses.
struct ServiceCodeRow {
    int code;
    LanguageTexts main;
    std::optional<LanguageTexts> panel{}; // the main text when not given
    bool followedByRequiredBalance = false;
};

// Shared by codes 151 and 460; every LanguageTexts here lists its entries in one language order,
// index 0 being Dutch as dutchOrEnglish assumes.
constexpr LanguageTexts kNoBonus{{u"Invoer levert geen bonus op", u"Input does not bring any bonus",
                                  u"Unos ne donosi nikakav bonus", u"Vne\u0161eni znesek ne prina\u0161a bonusa",
                                  u"Eingabe nicht Bonusberechtigt", u"Input n'accorde pas de bonus",
                                  u"L'inserimento non riconosce alcun bonus"}};
constexpr LanguageTexts kCannotCommit{
    {u"Transactie kan niet doorgevoerd worden", u"Transaction cannot be committed",
     u"Transakcija ne mo\u017ee biti izvr\u0161ena", u"Transakcija ne more biti izvedena",
     u"Transaktion kann nicht ausgef\u00fchrt werden", u"Transaction ne peut pas \u00eatre ex\u00e9cut\u00e9e",
     u"La transazione non pu\u00f2 essere confermata"}};
// Fills every language slot but the Dutch one in row 327.
constexpr const char16_t *kRegisteredOnly = u"Redemption is only possible with registered cards";

// Only the first row with a given code is ever found, because serviceCodeText returns on the first
// match. A nullptr entry marks a language without its own text, and pickOrKeep decides what comes
// out for it.
const std::array kServiceCodes = {
    ServiceCodeRow{147,
                   {{u"Er zijn onvoldoende punten beschikbaar", u"There are not enough points available", nullptr,
                     nullptr, u"Es gibt nicht gen\u00fcgend Punkte", u"Il n'y a pas assez de points disponibles",
                     nullptr}},
                   LanguageTexts{{u"Punten bijbestellen a.u.b.", u"Reorder points please", nullptr, nullptr,
                                  u"Punkte ordnen bitte", u"R\u00e9organiser les points s.v.p.", nullptr}}},
    ServiceCodeRow{151, kNoBonus},
    ServiceCodeRow{460, kNoBonus},
    ServiceCodeRow{200,
                   {{u"Instellingen incorrect of verbindingsfout", u"Settings incorrect or connection error",
                     u"Pode\u0161avanja netacna ili gre\u0161ka u vezi", u"Napaka v nastavitvah ali povezavi",
                     u"Falsche Einstellung oder Verbindungsproblem",
                     u"Param\u00e8tres incorrects ou erreur de connexion",
                     u"Impostazioni non corrette o errore di connessione"}}},
    ServiceCodeRow{300,
                   {{u"Incorrect saldo of verbindingsfout", u"Incorrect balance or connection error",
                     u"Netacan balans ili gre\u0161ka u vezi", u"Napacen znesek ali napaka v povezavi",
                     u"Falscher Betrag oder Fehler in der Verbindung", u"Solde incorrect ou d'une erreur de connexion",
                     u"Saldo errato o errore di connessione"}}},
    ServiceCodeRow{327,
                   {{u"Verzilvering mag alleen met geregistreerde passen ", kRegisteredOnly, kRegisteredOnly,
                     kRegisteredOnly, kRegisteredOnly, kRegisteredOnly, kRegisteredOnly}}},
    ServiceCodeRow{400, bookingtexts::kInsufficientBalance},
    ServiceCodeRow{450,
                   {{u"Vereiste saldo: ", u"Required balance: ", u"Tra\u017eeno stanje: ", u"Zahtevani znesek: ",
                     u"Ben\u00f6tigte Guthaben: ", u"Solde n\u00e9cessaire: ", u"Necessario equilibrio: "}},
                   std::nullopt,
                   true},
    ServiceCodeRow{500,
                   {{u"Pas niet geregistreerd", u"Card not registered", u"Kartica nije registrovana",
                     u"Kartica ni avtorizirana", u"Karte nicht registriert", u"Carte pas enregistr\u00e9e",
                     u"Carta non \u00e8 registrato"}}},
    ServiceCodeRow{700, kCannotCommit},
    ServiceCodeRow{900, kCannotCommit},
};

// Pairs a card type (numbered as in BookingCard) with the word that opens the card header.
struct CardHeaderRow {
    int cardType;
    LanguageTexts word;
};

// Types 0 and 1 share the same word; type 6 (master) has no row, so cardHeaderWord gives nullopt
// for it.
const std::array kCardHeaderWords = {
    CardHeaderRow{0, {{u"Pas ", u"Card ", u"Kartice ", u"Kartice ", u"Karte: ", u"Carte ", u"Carta: "}}},
    CardHeaderRow{1, {{u"Pas ", u"Card ", u"Kartice ", u"Kartice ", u"Karte: ", u"Carte ", u"Carta: "}}},
    CardHeaderRow{2,
                  {{u"Cadeaupas ", u"Gift card ", u"Poklon kartica ", u"Darilna kartica ", u"Geschenkkarte ",
                    u"Carte-cadeau ", u"Carta regalo "}}},
    CardHeaderRow{3,
                  {{u"Kortingspas ", u"Discount card ", u"Discount card ", u"Discount card ", u"Rabattkarte ",
                    nullptr, u"Tessera sconti"}}},
    CardHeaderRow{4,
                  {{u"Prepaid pas ", u"Prepaid card ", u"Prepaid card ", u"Prepaid card ", u"Prepaid-Karte ",
                    nullptr, u"Carta prepagata"}}},
    CardHeaderRow{5,
                  {{u"Bedrijfspas ", u"Company card ", u"Kartica kompanije ", u"Vizitka organizacije ",
                    u"Firmenkarte ", nullptr, u"Carta dipendente "}}},
};

// Windows-style line break used inside the multi-line messages below.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Only language 0 gets the Dutch text; every other language index falls back to English.
QString dutchOrEnglish(int language, const char16_t *dutch, const char16_t *english)
{
    return QString::fromUtf16(language == 0 ? dutch : english);
}

// `amountText` selects the money wording over the points wording, and `limit` is inserted verbatim
// between the parentheses.
QString maximumExceededMessage(bool amountText, const QString &limit, int language)
{
    if (language == 0)
        return (amountText ? QStringLiteral("Het ingevoerde bedrag is groter dan het maximaal toegestane bedrag (")
                           : QStringLiteral("Het ingevoerde aantal punten is groter dan het maximaal toegestane "
                                            "aantal punten ("))
            + limit + QStringLiteral(").") + kCrLf + QStringLiteral("De transactie kan niet doorgevoerd worden.");
    return (amountText ? QStringLiteral("The entered amount exceeds the maximum allowed amount (")
                       : QStringLiteral("The entered points exceeds the maximum allowed points ("))
        + limit + QStringLiteral(").") + kCrLf + QStringLiteral("The transaction cannot be committed.");
}

QString twoTransactionsStatus(int language)
{
    return dutchOrEnglish(language, u"Transactie mislukt", u"Transaction cancelled");
}

// The card number is printed in plain decimal without grouping, and two line breaks set the
// cancellation notice apart.
QString twoTransactionsMessage(long long cardNumber, int language)
{
    const QString card = QString::number(cardNumber);
    if (language == 0)
        return QStringLiteral("Er zijn vandaag al 2 transacties met pasnummer ") + card
            + QStringLiteral(" op deze locatie gemaakt.") + kCrLf + kCrLf + QStringLiteral("Transactie wordt geannuleerd");
    return QStringLiteral("Today already 2 transactions were made on this location with card number ") + card
        + QStringLiteral(".") + kCrLf + kCrLf + QStringLiteral("Transaction will be cancelled");
}

QString errorCodeText(int code)
{
    return QStringLiteral("Error ") + QString::number(code);
}

// Maps the chip's response to a security code check: "63C1" and "63C2" carry the tries left,
// "6300" an unusable card, and any other response gives nullopt.
std::optional<QString> securityCodeRefusal(const QString &response, int language)
{
    if (response == QStringLiteral("63C1"))
        return dutchOrEnglish(language, u"PSC error. 1 resterende poging", u"Error PIN verification. 1 try left");
    if (response == QStringLiteral("63C2"))
        return dutchOrEnglish(language, u"PSC error. 2 resterende pogingen", u"Error PIN verification. 2 tries left");
    if (response == QStringLiteral("6300"))
        return dutchOrEnglish(language, u"PSC error. Pas onbruikbaar.", u"Chip card is defective");
    return std::nullopt;
}

QString chipWriteError(int language)
{
    return dutchOrEnglish(language, u"Fout bij schrijven data", u"Error writing data");
}

// Example: code 450 with requiredBalance "12,50" in English gives main "Required balance: 12,50",
// and because that row has no panel text the panel gets the same completed text. An unknown code
// gives nullopt.
std::optional<ServiceCodeText> serviceCodeText(int code, int language, const QString &requiredBalance)
{
    for (const ServiceCodeRow &row : kServiceCodes) {
        if (row.code != code)
            continue;
        ServiceCodeText text;
        text.main = row.main.pickOrKeep(language);
        // The balance is appended only when the language pick produced a text, so an empty pick
        // stays empty.
        if (text.main && row.followedByRequiredBalance)
            *text.main += requiredBalance;
        // The fallback copies `text.main` after the append, so the panel also carries the required
        // balance.
        text.panel = row.panel ? row.panel->pickOrKeep(language) : text.main;
        return text;
    }
    return std::nullopt;
}

// Linear scan over the header table; any card type without a row yields nullopt.
std::optional<QString> cardHeaderWord(int cardType, int language)
{
    for (const CardHeaderRow &row : kCardHeaderWords)
        if (row.cardType == cardType)
            return row.word.pickOrKeep(language);
    return std::nullopt;
}

} // namespace transactions
