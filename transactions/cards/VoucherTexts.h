#pragma once

#include <QString>

namespace transactions::cards::vouchertexts {

// The voucher screen's texts: Dutch for language 0, English for every other language.
QString redeemCaption(int language);      // btnRedeem
QString cancelCaption(int language);      // btnCancelData
QString invalidStatus(int language);      // the main status line
QString invalidMessage(int language);     // the message dialog
QString redeemed(int language, const QString &points);
QString notValidHere(int language);
QString alreadyUsed(int language, const QString &when);

} // namespace transactions::cards::vouchertexts

namespace transactions::cards::vouchertexts {

// A list or page from the service that cannot be read: nothing is shown and nothing booked.
QString listUnreadable(int language);
QString pageUnreadable(int language);
// The redemption left but no reply came: whether it was booked is unknown (a voucher redeems once,
// so scanning it again shows it).
QString redemptionUnknown(int language);

} // namespace transactions::cards::vouchertexts
