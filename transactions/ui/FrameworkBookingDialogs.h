#pragma once

#include <BookingPorts.h>

namespace transactions {

// The booking's dialogs on the screen framework: messages through TPDialog. The gift company
// and gift note dialogs belong to the special booking dialogs; until those exist, a first gift
// card top-up goes ahead with the card's own company and note.
class FrameworkBookingDialogs final : public BookingDialogs {
public:
    void message(const QString &text) override;
    bool giftCompanyDialog(GiftCardChoice &choice) override;
    bool giftNoteDialog(GiftCardChoice &choice) override;
};

} // namespace transactions
