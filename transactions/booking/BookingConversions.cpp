/*
 * Whole-number conversions of a booking's value: cents to points with a sponsor's share, a rounded
 * 10 % bonus, and a linked card's 5 % credit.
 */
#include "BookingConversions.h"

namespace transactions {

PointsConversion convertToPoints(long long cents, int rewardUnit, int pointsPerUnit, int sponsorPercentage)
{
    PointsConversion c;
    c.value = cents;
    // Whole reward units only. For 1234 cents, a unit of 100 and 3 points per unit, the result is
    // 12 × 3 = 36. A unit or points-per-unit of 0 keeps the cents unchanged.
    if (rewardUnit != 0 && pointsPerUnit != 0)
        c.value = (cents / rewardUnit) * pointsPerUnit;
    if (sponsorPercentage > 0) {
        // For 36 points at 10 %, the share is 3 and 33 are booked. For 5 points the share would be
        // 0, so tooSmall is set.
        c.sponsorShare = c.value * sponsorPercentage / 100;
        c.value -= c.sponsorShare;
        c.tooSmall = c.sponsorShare == 0;
    }
    return c;
}

long long withTenPercentBonus(long long value)
{
    // Adding 5 before the division rounds halves up: 15 gives 15 + 2 = 17, and 14 gives 14 + 1 =
    // 15.
    return value + (value + 5) / 10;
}

long long linkedCardCredit(long long value)
{
    // Truncates: 250 gives 12, and 19 gives 0.
    return value * 5 / 100;
}

} // namespace transactions
