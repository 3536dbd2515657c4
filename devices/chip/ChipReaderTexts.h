/*
 * Holds the chip reader's user-visible texts. Multi-language messages are LanguageTexts tables.
 * Dutch-only pieces are plain UTF-16 arrays, and many of them begin or end with a blank so they
 * can be joined to a number, date or balance.
 */
#pragma once

#include <LanguageTexts.h>

namespace devices::chiptexts {

using terminal::LanguageTexts;

// Where a text exists in Dutch and English only, every language but Dutch shows the English one.
inline constexpr LanguageTexts kNoReader{
    {u"Paslezer is niet aangesloten of Omnikey drivers zijn niet goed ge\u00efnstalleerd",
     u"Card reader is not connected or Omnikey drivers are not installed correctly"}};
// Two entries, Dutch then English, as the rule above describes.
inline constexpr LanguageTexts kCardInvalid{{u"Ongeldige pas", u"Card invalid"}};
// Ends with a blank, so the card number can follow directly.
inline constexpr char16_t kCardWord[] = u"Pas ";
// Blanks on both sides, so it fits between a card number and a date from chipDateText.
inline constexpr char16_t kValidUntil[] = u" is geldig t/m ";
// Dutch only, with no LanguageTexts table.
inline constexpr char16_t kNotValidHere[] = u"Chipkaart is niet geldig op deze computer. Scan barcode...";
inline constexpr LanguageTexts kWriteError{{u"Fout bij schrijven data", u"Error writing data"}};
// Starts with a blank, so it can follow a card number.
inline constexpr char16_t kActivated[] = u" is nu geactiveerd. U kunt de klant direct Brightsave laten sparen.";
inline constexpr char16_t kRenewedUntil[] = u" is verlengd t/m ";
// Ends with a blank, so a date can follow.
inline constexpr char16_t kContributionRenewed[] = u"Uw Brightsave contributie is verlengd tot ";
// The header and the unit below go before and after a balance figure.
inline constexpr char16_t kBalanceHeader[] = u"Saldo: ";
inline constexpr char16_t kBalanceUnit[] = u" Brightsave";

// The reader cannot talk to the card.
inline constexpr LanguageTexts kChipInvalid{
    {u"Chipkaart ongeldig of verkeerd om ingevoerd", u"Chip card invalid or inserted the wrong way",
     u"Chip card invalid or inserted the wrong way", u"Chip card invalid or inserted the wrong way",
     u"Chip card invalid or inserted the wrong way", u"Chip card invalid or inserted the wrong way",
     u"Chip della carta non valido o inserito in modo sbagliato"}};
// Holds a CR LF pair, so the question shows on two lines.
inline constexpr char16_t kConvertQuestion[] = u"Chipkaart kan niet gelezen worden.\r\nWilt u deze toch converteren?";
inline constexpr char16_t kConvertNumberLabel[] = u"Pasnummer chipkaart";

// A renewal whose fee was not booked: the chip is set back (or the booking's text says that it
// could not be).
inline constexpr LanguageTexts kFeeNotBooked{{u"Contributie niet geboekt.", u"Fee not booked."}};
// A Dutch and English pair, like kFeeNotBooked.
inline constexpr LanguageTexts kCardSetBack{{u"De pas is teruggezet.", u"The card has been set back."}};

// The reader went away after start-up (unplugged, PC/SC service restarted): the terminal keeps
// looking for it.
inline constexpr LanguageTexts kReaderLost{
    {u"Verbinding met paslezer verbroken. Opnieuw verbinden...", u"Card reader connection lost. Reconnecting..."}};
inline constexpr LanguageTexts kReaderBack{{u"Paslezer weer verbonden", u"Card reader connected again"}};

// The reader test dialog.
inline constexpr char16_t kReaderCaption[] = u"Omnikey test";
inline constexpr char16_t kReaderButtonHint[] = u"Terminal instellingen...";
// Five entries; the fourth and fifth differ from the English one.
inline constexpr LanguageTexts kReaderInstruction{
    {u"Voer een chipkaart in, selecteer paslezer en klik op Verbinden",
     u"Enter chip card, select card reader and click on Connect",
     u"Enter chip card, select card reader and click on Connect",
     u"Vpi\u0161ite cip kartico, izberite citalnik kartic in kliknite Pove\u017eite",
     u"Karte eingeben, Kartenlezer w\u00e4hlen und auf Verbinden klicken"}};
inline constexpr LanguageTexts kReaderConnectButton{
    {u"Verbinden", u"Connect", u"Connect", u"Pove\u017eite", u"Verbinden"}};
inline constexpr LanguageTexts kReaderConnectedTo{
    {u"Verbonden met ", u"Connected to ", u"Connected to ", u"Povezan z ", u"Verbunden mit "}};
// The third entry's wording differs from the second's.
inline constexpr LanguageTexts kReaderConnected{
    {u"Verbonden met paslezer", u"Connected with card reader", u"Connected with chip card",
     u"Povezana s citalcem kartic", u"Verbunden mit Karte"}};
inline constexpr LanguageTexts kReaderRead{
    {u"Chipkaart succesvol uitgelezen!", u"Chip card successfully read!", u"Chip card successfully read!",
     u"Cip kartice je uspe\u0161no branje!", u"Karte erfolgreich gelesen!"}};
// Five entries, and only the second is in English.
inline constexpr LanguageTexts kReaderClose{
    {u"Sluiten", u"Close", u"Poni\u0161ti", u"Zapri", u"Schlie\u00dfen"}};

} // namespace devices::chiptexts
