#pragma once

#include "ChipCommands.h"

#include <string>
#include <string_view>

namespace devices {

// The values of a booking's balance block (also the membership renewal's).
struct ChipBookingValues {
    bool add = true;
    long long cardNumber = 0;
    long long oldBalance = 0;
    long long newBalance = 0;
    std::string projectCode;
    long long value = 0;
    bool giftCard = false;
    int contribution = 0;
};

// The balance block a booking writes: marker, card number and project code as packed decimal,
// new, old and new balance as 3-byte numbers, the value as 2 bytes, and the tail of cards
// without membership.
std::string chipBookingRecord(const ChipBookingValues &values);

// The values fit the record's fields: card number and project of six digits, balances of three
// bytes and the value of two, each below all FF (which reads as 0), nothing negative.
bool chipBookingFits(const ChipBookingValues &values);

// "FFD600" + "27" + length (record bytes + 1) + "00" + record.
std::string chipWriteCommand(std::string_view record);

// Upper-case hexadecimal of a 32-bit value, at least `width` digits (negative values as their
// 32-bit two's complement).
std::string hexDigits(long long value, std::size_t width);

} // namespace devices
