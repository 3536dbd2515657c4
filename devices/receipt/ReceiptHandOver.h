#pragma once

#include "ReceiptText.h"

namespace devices {

// What a successful booking calls when receipts are printed: the receipt component clears its
// item lists, switches the payment block off and selects the chip-card payment, takes the note
// (project "900405" subtractions only), builds the receipt text from the booking, prints it once
// per copy and shows the main form's reprint button.
class ReceiptHandOver {
public:
    virtual ~ReceiptHandOver() = default;
    virtual void handOverBooking(const BookingReceipt &booking) = 0;
};

} // namespace devices
