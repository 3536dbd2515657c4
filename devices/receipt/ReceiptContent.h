#pragma once

#include <QString>
#include <QStringList>

namespace devices {

// Payment types of the payment block, in the order of rgPaymentType.
inline constexpr int kPaymentCash = 0;
inline constexpr int kPaymentTerminal = 1;
inline constexpr int kPaymentChipCard = 2;

// The inputs of one receipt as the receipt component holds them; members carry the names of
// the component's controls. The four item lists are parallel: line i of each belongs to item i.
struct ReceiptContent {
    QStringList memoHeader;  // printed bold at the top
    QStringList memoNbr;     // item counts
    QStringList memoContent; // item descriptions
    QStringList memoPrice;   // item prices in cents
    QStringList memoVAT;     // item VAT rates in whole percent
    QStringList memoSub;     // below the totals; "-datumtijd-" and "-pasnummer-" are filled in
    QStringList memoFooter;  // printed bold and centred
    bool printLogo = false;  // [Receipt] Ticketlogo
    bool cbVAT = false;      // [Receipt] VAT: print the VAT block
    bool cbPayment = true;   // print the payment block
    int rgPaymentType = kPaymentCash;
    QString edtCashDeskName;
    bool cbAmount = false;   // old and new balance in the payment block
    QString edtBalance;      // old balance in cents
    QString edtNote;         // printed as "Referentie" lines
};

} // namespace devices
