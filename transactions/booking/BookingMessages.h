#pragma once

#include <LanguageTexts.h>

#include <QString>

#include <optional>

namespace transactions {

// The booking's messages by language id (0 Dutch, 1 English, 2 Croatian, 3 Slovenian, 4 German,
// 5 French, 6 Italian). A missing entry keeps the status line's text (pickOrKeep); texts that
// exist in Dutch and English only are chosen with dutchOrEnglish.
namespace bookingtexts {

using terminal::LanguageTexts;

inline constexpr LanguageTexts kSubtractOnly{
    {u"Alleen afschrijven toegestaan voor deze pas", u"Only subtraction allowed with this card",
     u"Samo odstevanje dovoljena s to kartico", u"Samo odstevanje dovoljena s to kartico",
     u"Nur Subtraktion mit dieser Karte erlaubt", nullptr, u"Solo sottrazione \u00e8 permesso con questa scheda"}};
inline constexpr LanguageTexts kInvalidInput{{u"Ongeldige invoer", u"Invalid input", u"Neva\u017eeci unos",
                                              u"Napacen vnos zneska", u"Ung\u00fcltige Eingabe",
                                              u"Entr\u00e9e invalide", u"Valori non validi"}};
inline constexpr LanguageTexts kInsufficientBalance{{u"Ontoereikend saldo", u"Insufficient balance",
                                                     u"Nedovoljan balans", u"Prenizko stanje", u"Zu wenig Guthaben",
                                                     u"Solde insuffisant", u"Saldo insufficiente"}};
inline constexpr LanguageTexts kInputTooSmall{{u"Invoer levert niets op", u"Input too small", u"Premali unos",
                                               u"Vne\u0161eni znesek je prenizek", u"Eingabe zu klein",
                                               u"Montant ne apporte aucun bonus", u"Valore troppo piccolo"}};
inline constexpr LanguageTexts kRequiredBalance{{u"Vereiste saldo: ", u"Required balance: ", u"Tra\u017eeno stanje: ",
                                                 u"Zahtevani znesek: ", u"Ben\u00f6tigte Guthaben: ",
                                                 u"Solde n\u00e9cessaire: ", u"Saldo minimo: "}};
inline constexpr LanguageTexts kCardUnreadable{
    {u"Pas ongeldig of niet leesbaar", u"Card invalid or not readible",
     u"Kartica neva\u017eeca ili se ne mo\u017ee procitati", u"Neveljavna ali napacna kartica",
     u"Karte ung\u00fcltig oder nicht lesbar", u"Carte invalide ou illisible", u"Carta non valida o non leggibile"}};
inline constexpr LanguageTexts kCompleted{{u"Transactie gereed", u"Transaction completed", u"Transakcija zavr\u0161ena",
                                           u"Transakcija zakljucena", u"\u00dcberweisung abgeschlossen",
                                           u"Transaction termin\u00e9e", u"Operazione completata"}};
inline constexpr LanguageTexts kAdded{
    {u"Bijgeboekt", u"Added", u"Dodato", u"Dodano", u"Hinzugef\u00fcgt", u"Ajout\u00e9", u"Aggiunto"}};
inline constexpr LanguageTexts kSubtracted{
    {u"Afgeboekt", u"Subtracted", u"Oduzeto", u"Odvzeto", u"Vermindert", u"D\u00e9duit", u"Sottratto"}};

inline constexpr LanguageTexts kAvailablePoints{{u"Beschikbare punten: ", u"Available points: ", nullptr, nullptr,
                                                 u"Verf\u00fcgbare Punkte: ", u"Points disponibles: ", nullptr}};

// Visits on entrance terminals.
inline constexpr LanguageTexts kVisitRegistered{{u"Bezoek is geregistreerd", u"Visit is registered",
                                                 u"Visit is registered", u"Obiski so zabele\u017eili",
                                                 u"Besuch ist registriert", nullptr, u"Visita \u00e8 registrato"}};
inline constexpr LanguageTexts kAlreadyRegistered{
    {u"Bezoeker is vandaag al geregistreerd", u"Visitor is already registered today",
     u"Visitor is already registered today", u"stranka je bila \u017ee registrirana",
     u"Besucher ist heute bereits registriert", nullptr, u"Visitatore \u00e8 gi\u00e0 registrato oggi"}};

// The request could not be sent: nothing was booked, the booking may be tried again.
inline constexpr LanguageTexts kNotSent{
    {u"Geen verbinding: de transactie is niet doorgevoerd.", u"No connection: the transaction was not made.",
     nullptr, nullptr, u"Keine Verbindung: die Transaktion wurde nicht ausgef\u00fchrt.",
     u"Pas de connexion : la transaction n'a pas \u00e9t\u00e9 effectu\u00e9e.",
     u"Nessuna connessione: la transazione non \u00e8 stata eseguita."}};
// The request was sent but no reply came: the service may have booked it.
inline constexpr LanguageTexts kOutcomeUnknown{
    {u"Geen antwoord van de server: controleer het saldo voordat u opnieuw boekt.",
     u"No reply from the server: the outcome is unknown. Check the balance before booking again.", nullptr, nullptr,
     u"Keine Antwort vom Server: das Ergebnis ist unbekannt. Pr\u00fcfen Sie das Guthaben, bevor Sie erneut buchen.",
     u"Pas de r\u00e9ponse du serveur : le r\u00e9sultat est inconnu. V\u00e9rifiez le solde avant de r\u00e9essayer.",
     u"Nessuna risposta dal server: l'esito \u00e8 sconosciuto. Controllare il saldo prima di riprovare."}};

// The same for a visit on an entrance terminal: there is no balance to check.
inline constexpr LanguageTexts kVisitOutcomeUnknown{
    {u"Geen antwoord van de server: onbekend of het bezoek is geregistreerd. Zoek de pas opnieuw op voordat u het "
     u"bezoek opnieuw registreert.",
     u"No reply from the server: whether the visit was registered is unknown. Look the card up again before "
     u"registering it again.",
     nullptr, nullptr,
     u"Keine Antwort vom Server: ob der Besuch registriert wurde, ist unbekannt. Rufen Sie die Karte erneut auf, "
     u"bevor Sie ihn erneut registrieren.",
     u"Pas de r\u00e9ponse du serveur : on ne sait pas si la visite a \u00e9t\u00e9 enregistr\u00e9e. Consultez "
     u"la carte \u00e0 nouveau avant de r\u00e9essayer.",
     u"Nessuna risposta dal server: non \u00e8 noto se la visita sia stata registrata. Cercare di nuovo la carta "
     u"prima di riprovare."}};

// A booking that wrote the chip before it was sent, the service did not book it and the chip
// could not be set back. (An unknown outcome's chip text is the journal's, chipWrittenText.)
inline constexpr LanguageTexts kChipNotSetBack{
    {u"De pas kon niet worden teruggezet: pas en server verschillen. Controleer het saldo.",
     u"The card could not be set back: card and server differ. Check the balance."}};

// A deposit deduction whose booking did not follow: the staff see that the deposit points are gone.
inline constexpr LanguageTexts kDepositDeductedNotBooked{
    {u"De statiegeldpunten zijn afgeschreven, maar de boeking is niet doorgevoerd.",
     u"The deposit points were deducted, but the booking was not made."}};
inline constexpr LanguageTexts kDepositDeductedUnknown{
    {u"De statiegeldpunten zijn afgeschreven; of de boeking is doorgevoerd, is onbekend.",
     u"The deposit points were deducted; whether the booking was made is unknown."}};
// The deposit service refused the deduction or gave no reply: nothing was booked.
inline constexpr LanguageTexts kDepositNotDeducted{
    {u"Statiegeldpunten niet afgeschreven: ", u"Deposit points not deducted: "}};

// Book's chip write refused before anything was written: the chip's record cannot hold the values
// (an amount above 65535, a balance below 0 or above the record's three bytes), the card in the
// reader is not the booked card (or no longer holds the booked balance), the reader is gone.
inline constexpr LanguageTexts kChipValueDoesNotFit{
    {u"Dit bedrag past niet op de chipkaart. Er is niets geboekt.",
     u"This amount does not fit on the chip card. Nothing was booked."}};
inline constexpr LanguageTexts kChipWrongCard{
    {u"De chipkaart in de lezer is niet de geboekte pas of heeft een ander saldo. Er is niets geboekt.",
     u"The chip card in the reader is not the booked card or holds another balance. Nothing was booked."}};
inline constexpr LanguageTexts kChipReaderGone{
    {u"De paslezer is niet verbonden: de boeking kan niet op de chipkaart. Er is niets geboekt.",
     u"The card reader is not connected: the booking cannot go onto the chip card. Nothing was booked."}};

// A reader's scan landed in the note field: taken out again, nothing committed.
inline constexpr LanguageTexts kCardReadInNote{
    {u"Er is een pas gescand in het referentieveld: de boeking is niet doorgevoerd.",
     u"A card was scanned into the note field: the booking was not committed."}};

// Service refusals shown in message dialogs (Dutch only).
inline constexpr char16_t kTwoVisitsToday[] = u"Er zijn vandaag al 2 bezoeken geregistreerd ofwel was uw laatste "
                                               u"bezoek minder dan een half uur geleden.";
inline constexpr char16_t kActionLimit[] = u"Er mag maximaal 5 keer van deze actie gebruik gemaakt worden";
inline constexpr char16_t kCommissionRange[] = u"Commissie moet minimaal 5 euro en maximaal 70 euro zijn";

} // namespace bookingtexts

// Dutch for language 0, English for every other language.
QString dutchOrEnglish(int language, const char16_t *dutch, const char16_t *english);

// The maximum dialogs of ConfirmAmount: the points text or the amount text with the limit.
QString maximumExceededMessage(bool amountText, const QString &limit, int language);

// Service code 4501: the status line and the dialog.
QString twoTransactionsStatus(int language);
QString twoTransactionsMessage(long long cardNumber, int language);

// "Error " followed by the code.
QString errorCodeText(int code);

// Chip card answers to the security code (63C1, 63C2, 6300); nothing for any other answer.
std::optional<QString> securityCodeRefusal(const QString &response, int language);
QString chipWriteError(int language);

// A service code of the booking table: the main status and the panel status (code 147 has its
// own panel text). Nothing when the code is not in the table; an empty optional text keeps the
// line's text. Code 450 is followed by the required balance text.
struct ServiceCodeText {
    std::optional<QString> main;
    std::optional<QString> panel;
};
std::optional<ServiceCodeText> serviceCodeText(int code, int language, const QString &requiredBalance);

// lblCardHeader's word for a card type; nothing keeps the previous text.
std::optional<QString> cardHeaderWord(int cardType, int language);

} // namespace transactions
