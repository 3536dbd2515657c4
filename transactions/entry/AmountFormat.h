#pragma once

#include <QString>

#include <functional>

namespace transactions {

// FormatAmount of the customer view applied to a value in cents (the value divided by 100):
// two decimals and, with `withCurrency`, the currency text. The terminal passes its FormatAmount
// (terminal/customer/FormatAmount.h) for the current language and settings; these libraries only
// call it.
using FormatAmountFn = std::function<QString(qint64 cents, bool withCurrency)>;

} // namespace transactions
