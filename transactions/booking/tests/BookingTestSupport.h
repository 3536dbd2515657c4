#pragma once

// Helpers shared by the booking tests: a stand-in FormatAmount and block decoding.

#include <AmountFormat.h>
#include <Scrambler.h>

#include <QString>

#include <string>

namespace transactions::testing {

// "€ 12,34" (or "12,34" without the currency text), as the customer view formats money.
inline QString euroAmount(qint64 cents, bool withCurrency)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 a = cents < 0 ? -cents : cents;
    const QString number = sign + QString::number(a / 100) + u',' + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
    return withCurrency ? QStringLiteral("\u20ac ") + number : number;
}

inline const FormatAmountFn kEuroAmount = &euroAmount;

// The booking block inside a stamped block: unscrambled, without the 12-character time stamp and
// the 3-digit checksum after the block's tenth character.
inline std::string blockOf(const protocol::Scrambler &scrambler, const std::string &stampedBlock)
{
    const std::string plain = scrambler.Unscramble(stampedBlock);
    if (plain.size() < 25)
        return {};
    std::string block = plain.substr(12);
    return block.erase(10, 3);
}

} // namespace transactions::testing
