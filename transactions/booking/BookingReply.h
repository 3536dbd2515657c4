#pragma once

#include <string>
#include <string_view>

namespace transactions {

// The booking service's answer, read the way the terminal relies on it. Numbers that do not
// parse take their defaults: -1 for the new balance and the booked value, 0 for codes.
struct BookingReply {
    std::string text;        // the reply trimmed
    bool success = false;    // begins with "SUCCESS=" (letter case ignored)
    bool error = false;      // contains "ERROR" (letter case ignored)
    int code = 0;            // the integer after the first '=' when not a success
    // A success whose new balance and booked value both read as numbers. A success without them
    // does not say what was booked.
    bool valuesRead = false;
    int newBalance = -1;
    int booked = -1;
    // The "booked|new balance" form also keeps both numbers as read, for the project rules.
    double bookedDecimal = 0.0;
    double newBalanceDecimal = 0.0;
};

// Reads a booking reply. With `barForm` a success carries "booked|new balance" as decimal
// numbers after the first '='; otherwise "new balance;...=booked", where the booked value is the
// absolute value of the part after the second '=' (the whole rest when there is no second '=').
// A number that cannot be read (or lies outside the 32-bit range) reads as -1.
BookingReply parseBookingReply(std::string_view reply, bool barForm);

// The integer after the first '=' of the first line, trimmed; 0 when there is none.
int replyCode(std::string_view reply);

} // namespace transactions
