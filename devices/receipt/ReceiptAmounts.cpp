/*
 * Helps print receipt amounts. Cents become text through an optional formatter, with the minus
 * sign put in front of the formatted magnitude. VAT uses integer division rounded half to even.
 */
#include "ReceiptAmounts.h"

#include <ReplyList.h>

#include <cstdlib>

namespace devices {

QString receiptAmount(const AmountFormatter &format, long long cents)
{
    const long long magnitude = std::llabs(cents);
    const double units = static_cast<double>(magnitude) / 100.0;
    const QString text = format ? format(units) : QString::number(units, 'f', 2);
    return cents < 0 ? QLatin1Char('-') + text : text;
}

long long divideHalfEven(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    // For example, -7 / 2 gives -3 with remainder -1 in C++, which becomes -4 with remainder 1.
    // Twice the remainder equals 2 and -4 is even, so the result stays -4.
    if (remainder < 0) { // floor division, so the remainder lies in [0, denominator)
        remainder += denominator;
        --quotient;
    }
    const long long twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

long long vatCents(long long base, int rate)
{
    return divideHalfEven(base * rate, 100);
}

int intOr(const QString &text, int fallback)
{
    return protocol::toIntDefault(text.toStdString(), fallback);
}

} // namespace devices
