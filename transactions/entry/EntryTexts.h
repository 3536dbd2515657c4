#pragma once

#include "AmountEntry.h"

#include <LanguageTexts.h>

#include <QString>

namespace transactions {

struct ProjectDeviations;

// The amount entry panel's captions and messages, by language id (0 Dutch ... 6 Italian).
namespace entrytexts {

inline constexpr terminal::LanguageTexts kWholeNumberLabel{
    {u"Aantal", u"Number", u"Broj", u"Znesek", u"Nummer", u"Nombre", u"Numero"}};
inline constexpr terminal::LanguageTexts kCentsLabel{
    {u"Bedrag", u"Amount", u"Iznos", u"Nakup", u"H\u00f6he", u"Montant", u"Importo"}};
inline constexpr char16_t kPointsLabel[] = u"Punten";

inline constexpr terminal::LanguageTexts kNoteLabel{
    {u"Referentie", u"Reference", u"Referenca", u"Opombe", u"Anmerkung", u"R\u00e9f\u00e9rence", u"Nota"}};
inline constexpr terminal::LanguageTexts kMethodAtStart{
    {u"Bijboeken", u"Add", u"Dodaj", u"Dodaj", u"Hinzuf\u00fcgen", u"Ajouter", u"Aggiungere"}};
inline constexpr terminal::LanguageTexts kCommit{
    {u"Transactie doorvoeren?", u"Commit transaction?", u"Izvr\u0161i transakciju?", u"Izvedi transakcijo?",
     u"Transaktion ausf\u00fchren?", u"Confirmer transaction?", u"Conferma transazione?"}};
inline constexpr terminal::LanguageTexts kNewBalance{
    {u"Nieuw saldo", u"New balance", u"Novo stanje", u"Novo stanje", u"Guthaben", u"Solde", u"Nuovo saldo"}};
inline constexpr terminal::LanguageTexts kClear{
    {u"Invoer wissen", u"Clear", u"Izbrisati", u"Brisanje", u"L\u00f6schen", u"Nettoyer", u"Cancella"}};
inline constexpr terminal::LanguageTexts kConvertGiftCard{
    {u"Converteren naar loyalty card", u"Convert gift card to loyalty card", u"Convert gift card to loyalty card",
     u"Spremeni iz darilne kartice v kartico zvestobe", u"Geschenkkarte konvertieren in Kundenkarte",
     u"Convertir carte cadeau vers carte fid\u00e9lit\u00e9", u"Convertire carta regalo con carta fedelt\u00e0"}};

inline constexpr terminal::LanguageTexts kAddDirection{
    {u"Bijschrijven", u"Add", u"Dodaj", u"Dodaj", u"Hinzuf\u00fcgen", u"Ajouter", u"Aggiungere"}};
inline constexpr terminal::LanguageTexts kSubtractDirection{
    {u"Afschrijven", u"Subtract", u"Oduzmi", u"Odvzemi", u"Abziehen", u"D\u00e9duire", u"Sottrarre"}};

// The field itself received a key while holding a card number.
inline constexpr terminal::LanguageTexts kInputTooBig{{u"Invoer te groot. Verwijder pas",
                                                       u"Input is too big. Remove card", nullptr, nullptr, nullptr,
                                                       nullptr, u"Importo \u00e8 troppo grande. Rimuovere la scheda"}};

inline constexpr char16_t kScanBarcode[] = u"Scan barcode";
inline constexpr char16_t kAddNeedsLowBalance[] = u"Saldo moet kleiner dan 5 euro zijn om bij te kunnen boeken";
inline constexpr char16_t kUpgradeCaption[] = u"Betaling voor opwaardering pas";
inline constexpr char16_t kPelicanBonusCaption[] = u"Extra bonuspunten";
inline constexpr char16_t kSponsorLabel[] = u"Vereniging";

// Keypad dialog.
inline constexpr terminal::LanguageTexts kKeyPadWholeNumberLabel{{u"Aantal", u"Number", u"Broj", u"Znesek"}};
inline constexpr terminal::LanguageTexts kKeyPadCentsLabel{{u"Bedrag", u"Amount", u"Iznos", u"Nakup"}};
inline constexpr char16_t kKeyPadUpgradeTitle[] = u"Opwaarderen Corvid";
inline constexpr char16_t kKeyPadUpgradeLine[] = u"Voer onderstaand het betaalde bedrag in";
inline constexpr char16_t kKeyPadClose[] = u"Sluiten";
inline constexpr char16_t kKeyPadEnterAmount[] = u"Voer een bedrag in...";
inline constexpr char16_t kKeyPadBelowMinimum[] = u"Bedrag is kleiner dan het minimale bedrag";

} // namespace entrytexts

// The entry label (lblPayBack) for a mode. Projects with the points label call cents entry
// "Punten"; when the captions are applied in Dutch they call both modes so.
QString entryLabel(EntryMode mode, int language, const ProjectDeviations &deviations, bool applyingCaptions = false);

// The direction label (lblMethod) on a mode change; empty in add mode where the project shows none.
QString directionLabel(bool add, int language, const ProjectDeviations &deviations);

} // namespace transactions
