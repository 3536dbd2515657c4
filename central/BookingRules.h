#pragma once

#include "Records.h"
#include "TokenDecoder.h"

#include <string>
#include <string_view>

namespace central {

// Refusal codes of the booking and visit services; the terminal has a message for each.
namespace Refusal {
inline constexpr int kNoBonus = 151;            // the input brings no points
inline constexpr int kSettings = 200;           // malformed request, unknown project or terminal
inline constexpr int kVisitedToday = 201;       // visit service: already registered today
inline constexpr int kBalanceChanged = 300;     // the balance the terminal saw is not the card's
inline constexpr int kUnregisteredRedemption = 327;
inline constexpr int kInsufficientBalance = 400;
inline constexpr int kRequiredBalance = 450;
inline constexpr int kNotRegistered = 500;
inline constexpr int kNotAllowed = 700;         // blocked, expired, wrong card type or organisation
inline constexpr int kServiceFailure = 900;     // the service could not store the booking
inline constexpr int kDailyLimit = 4501;        // the card's transactions today at this terminal
inline constexpr int kWrongDate = 1003;
inline constexpr int kUnknownCard = 1006;
inline constexpr int kOtherProject = 1007;
} // namespace Refusal

// The largest value one booking may carry: nine digits, the most the terminal's amount entry takes.
// Anything larger did not come from a terminal and is refused as a malformed request.
inline constexpr long long kMaxBookingValue = 999'999'999;

// What the service knows about the project and terminal when it decides a booking. The first
// group comes from the project's settings (the same values the terminal received), the second
// group are rules of the service alone.
struct BookingPolicy {
    bool currencyDisplay = false;
    long long requiredBalance = 0;
    long long allowedUnregisteredTransactions = -1; // -1 unlimited
    bool giftCardOrganisationRequired = false;
    bool canReuseGiftCard = false;
    int terminalOrganisationId = 0;
    // Above 0, booking field 22 carries this percentage instead of a bakery bonus article.
    int referralPercentage = 0;

    bool refuseUnregisteredRedemption = false;
    bool checkTerminalBalance = false;
    long long maxCardTransactionsPerDay = 0; // 0 no limit
};

struct BookingDecision {
    int refusal = 0; // 0 accepted, else a code of Refusal
    long long booked = 0;
    long long newBalance = 0;
    long long totalSumAdded = 0; // cents spent, for the card's total
    bool accepted() const { return refusal == 0; }
};

// The bakery bonus of an add: fields 21 and 22 name the article of a "1 punt" or a "5 punten"
// bonus, the points a chip terminal adds to the chip as well.
inline constexpr long long kBonusAPoints = 1;
inline constexpr long long kBonusBPoints = 5;

// The booking rules of the reference service; pure, so every rule is tested without a database.
// `today` is "yyyy-mm-dd"; `transactionsToday` counts the card's bookings today at this terminal.
BookingDecision decideBooking(const BookingBlock &block, const CardRecord &card, const BookingPolicy &policy,
                              std::string_view today, long long transactionsToday);

// What a gift card conversion (direction "2") adds to the new loyalty card: the value converted
// as a purchase is (whole reward units times the points per unit, cents kept on a money project
// whose service computes the reward), the same the chip terminal writes to the chip.
long long giftConversionValue(const BookingBlock &block, const BookingPolicy &policy);

} // namespace central
