#pragma once

#include "ReceiptAmounts.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace devices {

// The values a booking hands to the receipt.
struct BookingReceipt {
    QDateTime bookedAt;
    long long cardNumber = 0;
    bool add = true;            // add or subtract mode
    bool balanceIsMoney = false; // the card's balance is money in cents (CurrencyDisplay)
    long long oldBalance = 0;   // cents or points, before the booking
    long long enteredValue = 0; // the amount entered, in cents
    long long bookedValue = 0;  // the value the service booked
    // Holder: first name (used when it has at least 2 characters), else the initials; then the
    // name prefix and the surname.
    QString firstName;
    QString initials;
    QString namePrefix;
    QString surname;
    QString note;               // the booking's reference text
};

struct ReceiptTextContext {
    std::string projectCode;
    int language = 0;
    bool showAmount = true; // [Receipt] ShowAmount
};

// The receipt text of a booking: lines each ended by "|", a final right-aligned line after the
// last "|". The layout depends on the project code (codes beginning with "3"; "900406" for cards
// up to 100000) and the language. The new balance is the old one plus or minus the booked value.
// Characters Windows-1252 cannot carry (besides the stored letters of languages 2 and 3) become "?".
QString receiptText(const BookingReceipt &booking, const ReceiptTextContext &context, const AmountFormatter &format);

// The holder's name as the receipt shows it (N).
QString receiptHolderName(const BookingReceipt &booking);

} // namespace devices
