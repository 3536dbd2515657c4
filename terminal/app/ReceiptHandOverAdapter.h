#pragma once

#include <BookingPorts.h>
#include <CardRecord.h>
#include <ReceiptHandOver.h>

#include <QPointer>

#include <functional>

namespace terminal {

// The receipt of a finished booking in the receipt component's terms: the booking's values and
// the holder's name from the card record.
devices::BookingReceipt bookingReceipt(const transactions::ReceiptBooking &booking, const CardRecord &card,
                                       const QString &note);

// The booking's hand-over to receipt printing: fills the receipt from the booking and the card
// record of the lookup and hands it to the receipt component, which prints it once per copy.
// Without a receipt component (receipts off, no printer) nothing happens.
class ReceiptHandOverAdapter final : public transactions::ReceiptHandOver {
public:
    explicit ReceiptHandOverAdapter(std::function<const CardRecord &()> card) : m_card(std::move(card)) {}

    void setPrinter(devices::ReceiptHandOver *printer) { m_printer = printer; }
    void setNote(const QString &note) override { m_note = note; }
    void handOver(const transactions::ReceiptBooking &booking) override;

private:
    std::function<const CardRecord &()> m_card;
    devices::ReceiptHandOver *m_printer = nullptr;
    QString m_note;
};

} // namespace terminal
