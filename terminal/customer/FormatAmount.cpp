/*
 * Writes money amounts as text. currencyText picks the prefix from the project rule, the
 * CurrencySign setting or the language. groupedDecimal writes whole cents with '.' between
 * thousands and ',' before the decimals. formatCents adds the prefix and the negative form, and
 * FormatAmount rounds a double to cents before handing it to formatCents.
 */
#include "FormatAmount.h"

#include "CustomerProjectRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace terminal {

QString currencyText(int language, const QString &currencySign, std::string_view projectCode, bool forReceipt)
{
    const CustomerProjectRule &rule = customerProjectRule(projectCode);
    // A project's own currency text wins, except on receipts for projects whose rule keeps it off
    // receipts.
    if (!rule.currencyText.empty() && !(forReceipt && !rule.currencyTextOnReceipts))
        return QString::fromUtf8(rule.currencyText.data(), static_cast<qsizetype>(rule.currencyText.size()));
    if (!currencySign.isEmpty())
        return currencySign + QLatin1Char(' ');
    switch (language) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
        return QStringLiteral("€ ");
    default:
        return {};
    }
}

QString groupedDecimal(long long cents)
{
    // Negation is done in unsigned arithmetic, so the most negative long long also gets a correct
    // magnitude without overflow.
    const unsigned long long magnitude =
        cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    QString whole = QString::number(magnitude / 100);
    // Dots are inserted from the right every three digits: 1234567 cents gives the whole part
    // "12.345" and the result "12.345,67".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    // The cents are padded to two digits: 5 cents gives "0,05".
    const QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return whole + QLatin1Char(',') + fraction;
}

QString formatCents(long long cents, const AmountFormat &format)
{
    const QString text = format.currencyText + groupedDecimal(cents);
    if (cents >= 0)
        return text;
    // The sign wraps the currency text as well: -1250 gives "(€ 12,50)" or "-€ 12,50".
    return format.negative == AmountFormat::Negative::Parentheses ? QLatin1Char('(') + text + QLatin1Char(')')
                                                                    : QLatin1Char('-') + text;
}

QString FormatAmount(double units, const AmountFormat &format)
{
    // Far beyond any balance; keeps the conversion to whole cents defined.
    constexpr double kLimit = 9.0e15;
    // NaN and infinities are written as a zero amount.
    if (!std::isfinite(units))
        return formatCents(0, format);
    units = std::clamp(units, -kLimit, kLimit);
    // llround rounds to the nearest whole cent, with halves going away from zero.
    return formatCents(std::llround(units * 100.0), format);
}

} // namespace terminal
