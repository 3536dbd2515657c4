#pragma once

#include <QString>

#include <functional>

namespace devices {

// FormatAmount of the customer view: a value in currency units to its text ("€ 12,50"). The
// terminal hands it in with the currency text the receipt uses (project 130318 prints "ANG ";
// the "pnt " of project 181016 does not apply to receipts).
using AmountFormatter = std::function<QString(double units)>;

// An amount in cents as a receipt prints it: FormatAmount(cents / 100), a negative amount with
// a leading minus sign ("-€ 12,50"). Without a formatter the bare number with two decimals.
QString receiptAmount(const AmountFormatter &format, long long cents);

// numerator / denominator rounded to the nearest integer, halves to even; denominator > 0.
long long divideHalfEven(long long numerator, long long denominator);

// The VAT in cents of a base in cents at a rate in whole percent: round(base / 100 × rate),
// halves to even (1025 at 6 % gives 62, 1075 at 6 % gives 64).
long long vatCents(long long base, int rate);

// The integer value of a line of text, or `fallback` when it is not a whole number.
int intOr(const QString &text, int fallback);

} // namespace devices
