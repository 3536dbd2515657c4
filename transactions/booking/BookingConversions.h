#pragma once

namespace transactions {

// Values are whole cents or points; the conversions work on non-negative values and use integer
// arithmetic, so that a percentage never loses a unit to floating-point rounding.

// Terminal-side conversion of a purchase amount in cents to points (club2control terminals):
// whole reward units times points per unit, then the sponsor's percentage taken off.
struct PointsConversion {
    long long value = 0;        // points booked on the card
    long long sponsorShare = 0; // points that go to the sponsor
    // With a sponsor percentage, a share of 0 means the amount earns nothing.
    bool tooSmall = false;
};
PointsConversion convertToPoints(long long cents, int rewardUnit, int pointsPerUnit, int sponsorPercentage);

// A 10 % bonus, halves rounded up: 10 -> 11, 15 -> 17 (1.5 rounds to 2), 14 -> 15.
long long withTenPercentBonus(long long value);

// The linked card's share of a redemption: Trunc(value / 100 × 5).
long long linkedCardCredit(long long value);

} // namespace transactions
