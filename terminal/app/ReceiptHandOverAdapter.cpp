/*
 * Builds the printer's receipt record from a finished booking and the card's holder. handOver
 * passes it to the printer, if there is one.
 */
#include "ReceiptHandOverAdapter.h"

namespace terminal {

devices::BookingReceipt bookingReceipt(const transactions::ReceiptBooking &booking, const CardRecord &card,
                                       const QString &note)
{
    devices::BookingReceipt receipt;
    receipt.bookedAt = booking.date;
    receipt.cardNumber = booking.cardNumber;
    receipt.add = booking.add;
    receipt.balanceIsMoney = booking.balanceIsMoney;
    receipt.oldBalance = booking.oldBalance;
    receipt.enteredValue = booking.enteredValue;
    // The booked amount becomes the receipt's booked value, next to the value that was entered.
    receipt.bookedValue = booking.booked;
    // An anonymous holder prints as "NN", as the customer panel shows it; a card without a
    // customer prints no name.
    if (card.anonymous) {
        receipt.surname = QString::fromUtf16(kAnonymousName);
    } else if (card.customer) {
        receipt.firstName = card.customer->firstName;
        receipt.initials = card.customer->firstLetters;
        receipt.namePrefix = card.customer->nameAdd;
        receipt.surname = card.customer->name;
    }
    receipt.note = note;
    return receipt;
}

void ReceiptHandOverAdapter::handOver(const transactions::ReceiptBooking &booking)
{
    // With no printer, no receipt is built.
    if (!m_printer)
        return;
    // The card is fetched through m_card at hand-over time, so the receipt names the card current
    // at that moment.
    m_printer->handOverBooking(bookingReceipt(booking, m_card(), m_note));
}

} // namespace terminal
