/*
 * Tests formatCents and FormatAmount, which put a comma before the last two digits, a dot every
 * three digits before that, and the currency text in front. Negatives go in brackets unless the
 * format asks for a leading minus. Also tests currencyText, which picks that text from the
 * language, the configured currency and the project.
 */
#include <FormatAmount.h>

#include <gtest/gtest.h>

using namespace terminal;

TEST(FormatAmount, WritesCentsWithSeparatorsAndTheCurrencyText)
{
    const AmountFormat euro{QStringLiteral("€ ")};
    // The last case's whole part, 2147483648, is one past the largest 32-bit int, so all digits of
    // a long long must survive.
    struct Case {
        long long cents;
        const char16_t *text;
    } const cases[] = {
        {0, u"€ 0,00"},          {5, u"€ 0,05"},           {1250, u"€ 12,50"},
        {-1250, u"(€ 12,50)"},   {100000, u"€ 1.000,00"},  {99999, u"€ 999,99"},
        {123456789, u"€ 1.234.567,89"}, {-214748364800LL, u"(€ 2.147.483.648,00)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatCents(c.cents, euro), QString::fromUtf16(c.text)) << c.cents;
    EXPECT_EQ(FormatAmount(-12.5, euro), QStringLiteral("(€ 12,50)"));
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet it comes out as € 0,30, so the value is
    // rounded to cents.
    EXPECT_EQ(FormatAmount(0.1 + 0.2, euro), QStringLiteral("€ 0,30"));
    const AmountFormat receipt{QStringLiteral("€ "), AmountFormat::Negative::LeadingMinus};
    EXPECT_EQ(formatCents(-1250, receipt), QStringLiteral("-€ 12,50"));
}

TEST(FormatAmount, CurrencyTextByLanguageSettingAndProject)
{
    // Every language id: the euro sign except Croatian and Slovenian, which have none.
    const char16_t *const byLanguage[] = {u"€ ", u"€ ", u"", u"", u"€ ", u"€ ", u"€ "};
    for (int language = 0; language < 7; ++language)
        EXPECT_EQ(currencyText(language, {}, "220100"), QString::fromUtf16(byLanguage[language])) << language;
    EXPECT_EQ(currencyText(3, QStringLiteral("KM"), "220100"), QStringLiteral("KM "));
    EXPECT_EQ(currencyText(1, QStringLiteral("$"), "220100"), QStringLiteral("$ "));
    // 130318 shows ANG even over a configured dollar sign, and 181016 shows pnt. With the receipt
    // flag, 181016 falls back to the euro.
    EXPECT_EQ(currencyText(0, QStringLiteral("$"), "130318"), QStringLiteral("ANG "));
    EXPECT_EQ(currencyText(0, {}, "181016"), QStringLiteral("pnt "));
    // Receipts keep ANG but not pnt.
    EXPECT_EQ(currencyText(0, {}, "130318", true), QStringLiteral("ANG "));
    EXPECT_EQ(currencyText(0, {}, "181016", true), QStringLiteral("€ "));
    // An empty currency text leaves only the bracketed number.
    EXPECT_EQ(formatCents(-250, {currencyText(2, {}, "220100")}), QStringLiteral("(2,50)"));
}
