#pragma once

#include <string>

namespace transactions {

// The values of one booking, in the order the booking service reads them. Numbers are padded
// with '0' to at least their field width; longer values are not cut.
struct BookingFields {
    long long cardNumber = 0;       // 1, width 6
    bool add = true;                // 2, "1" add, "0" subtract
    long long balance = 0;          // 3, width 12: balance before the booking
    long long value = 0;            // 4, width 12: value after the local conversions
    std::string note;               // 5, 32 characters, right-aligned (bytes, already folded)
    std::string projectCode;        // 6, width 6
    std::string terminalCode;       // 7, unpadded
    std::string rewardType = "0";   // 8, one character
    long long pointsPerUnit = 0;    // 9, width 8
    long long rewardUnit = 0;       // 10, width 8
    long long requiredBalance = 0;  // 11, width 12
    long long employee = 0;         // 12, width 6
    int cardType = 1;               // 13, unpadded
    long long customerId = 0;       // 14, width 6
    bool amountInCents = true;      // 15, "1" when points input is off
    long long parentCard = 0;       // 16, width 6
    bool organisationReward = false; // 17
    bool rewardPerCustomer = false; // 18
    int exactReward = 0;            // 19, 0..3: exact reward + 2 for a master-card lookup
    bool serverComputesReward = true; // 20
    long long bonusA = 0;           // 21, width 2
    long long bonusB = 0;           // 22, width 2
    long long giftCardType = 0;     // 23, width 2
    std::string company = "0";      // 24, width 4 (a number, or "gift")
    long long giftValidDays = 0;    // 25, width 4
    long long contribution = 0;     // 26, width 4
};

// The note as the block carries it: trimmed, left-padded with blanks to 32, cut to 32.
std::string bookingNoteField(const std::string &note);

// The 26 fields concatenated without separators (149 characters when every value fits its width).
std::string bookingBlock(const BookingFields &fields);

} // namespace transactions
