#pragma once

#include <ReceiptAmounts.h>

#include <QString>

namespace devices::receipt_testing {

// A stand-in for the customer view's FormatAmount: "€ " and the amount with a decimal comma.
inline AmountFormatter euroFormatter()
{
    return [](double units) {
        return QStringLiteral("€ ") + QString::number(units, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    };
}

} // namespace devices::receipt_testing
