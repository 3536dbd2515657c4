#pragma once

#include <QString>

#include <string_view>

namespace terminal {

// How money is written: the currency text in front ("€ ") and the negative form. The main form
// keeps one for the whole run; once a receipt has been printed, negatives take the leading minus.
struct AmountFormat {
    enum class Negative {
        Parentheses, // (€ 12,50)
        LeadingMinus // -€ 12,50
    };

    QString currencyText;
    Negative negative = Negative::Parentheses;
};

// The currency text: "€ " for languages 0, 1, 4, 5 and 6, replaced by CurrencySign and a blank
// when that setting is not empty; project 130318 "ANG " and 181016 "pnt " (not on receipts).
QString currencyText(int language, const QString &currencySign, std::string_view projectCode,
                     bool forReceipt = false);

// The amount with exactly two decimals, '.' between thousands and ',' before the decimals, the
// currency text in front: FormatAmount(-12.5) -> "(€ 12,50)". Rounded to whole cents.
QString FormatAmount(double units, const AmountFormat &format);
// FormatAmount(cents / 100), computed on whole cents.
QString formatCents(long long cents, const AmountFormat &format);

// The amount without currency text: "1.234,50".
QString groupedDecimal(long long cents);

} // namespace terminal
