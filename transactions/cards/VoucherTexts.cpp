/*
 * Gives the voucher screen's fixed texts, choosing on each call between a Dutch and an English
 * wording through dutchOrEnglish, with language 0 getting the Dutch one. The functions keep no
 * state and can be called in any order.
 */
#include "VoucherTexts.h"

#include <BookingMessages.h>

namespace transactions::cards::vouchertexts {

QString redeemCaption(int l)
{
    return dutchOrEnglish(l, u"Verzilveren", u"Redeem");
}

QString cancelCaption(int l)
{
    return dutchOrEnglish(l, u"Annuleren", u"Cancel");
}

QString invalidStatus(int l)
{
    return dutchOrEnglish(l, u"Voucher is ongeldig", u"Voucher is invalid");
}

QString invalidMessage(int l)
{
    return dutchOrEnglish(l, u"Voucher ongeldig", u"Voucher is invalid");
}

QString redeemed(int l, const QString &points)
{
    // The points sit between two fixed parts, so this function picks the language itself with l ==
    // 0. Empty points leave two spaces, as in "redeemed,  points".
    return l == 0 ? QStringLiteral("Succes! Voucher is verzilverd, ") + points + QStringLiteral(" punten")
                  : QStringLiteral("Succes! Voucher has been redeemed, ") + points + QStringLiteral(" points");
}

QString notValidHere(int l)
{
    return dutchOrEnglish(l, u"Fout! Voucher is niet geldig op deze locatie",
                          u"Error! Voucher is not valid at this location");
}

QString alreadyUsed(int l, const QString &when)
{
    // The time or other text follows the chosen sentence unchanged, and the sentence's trailing
    // space separates the two.
    return dutchOrEnglish(l, u"Fout! Voucher is al gebruikt op ", u"Error! Voucher already used on ") + when;
}

} // namespace transactions::cards::vouchertexts

namespace transactions::cards::vouchertexts {

QString listUnreadable(int l)
{
    return dutchOrEnglish(l, u"De voucherlijst van de server is onleesbaar; er is niets geboekt",
                          u"The voucher list from the server cannot be read; nothing was booked");
}

QString pageUnreadable(int l)
{
    return dutchOrEnglish(l, u"De voucher van de server is onleesbaar; er is niets geboekt",
                          u"The voucher page from the server cannot be read; nothing was booked");
}

QString redemptionUnknown(int l)
{
    // Adjacent u"" literals join into one text per language.
    return dutchOrEnglish(l, u"Geen antwoord van de server: of de voucher is verzilverd, is onbekend. "
                             u"Scan de voucher opnieuw om het te zien.",
                          u"No reply from the server: whether the voucher was redeemed is unknown. "
                          u"Scan the voucher again to see.");
}

} // namespace transactions::cards::vouchertexts
