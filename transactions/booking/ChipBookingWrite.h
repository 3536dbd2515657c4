#pragma once

#include "BookingPorts.h"

#include <ChipBookingRecord.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace transactions {

// A booking's write on a chip that keeps the balance (Book's and the gift card conversion's):
// values that do not fit the chip's record are refused first; then the security code; then the
// chip's memory is read and must hold the booked card with the booked balance; then the new
// block goes on. The block as it was is kept, to be put back when the service does not book.
struct ChipWrite {
    enum class End { Written, DoesNotFit, CodeRefused, WrongCard, NotWritten };
    End end = End::NotWritten;
    std::string codeResponse;  // the card's answer to the security code (CodeRefused)
    std::string previousBlock; // hexadecimal, from the block's first byte on (Written)
};

ChipWrite writeChipBooking(ChipReader &chip, const std::string &codeCommand, const devices::ChipBookingValues &values,
                           std::string_view terminalProject);

// Puts the block back as it was; false when the chip did not take it (pulled out, refused).
bool putChipBack(ChipReader &chip, const std::string &previousBlock);

// The status text of a write that did not happen; nothing keeps the line's text (an answer to
// the security code that has no text of its own).
std::optional<QString> chipWriteRefusal(const ChipWrite &write, int language);

} // namespace transactions
