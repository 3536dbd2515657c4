/*
 * Tests the language text helpers. pick falls back to the English text when a language has none or
 * the id is out of range, while pickOrKeep gives no value instead. balancePrefix gives one prefix
 * per language, and shortDateLongTime formats a moment as the terminal shows it.
 */
#include <DateTimeFormats.h>
#include <LanguageTexts.h>

#include <gtest/gtest.h>

using namespace terminal;

namespace {

// Dutch, English, Croatian and Italian of their own; the rest has none.
constexpr LanguageTexts kInvalidProject{
    {u"Project ongeldig", u"Project is invalid", u"Kartica neva\u017Ee\u0107a", nullptr, nullptr, nullptr,
     u"Progetto non valida"}};

TEST(LanguageTexts, PickFallsBackToEnglish)
{
    struct Case {
        int language;
        const char16_t *expected;
    };
    // -1 and 7 lie outside the seven entries and must still give the English text.
    const Case cases[] = {
        {kDutch, u"Project ongeldig"},
        {kEnglish, u"Project is invalid"},
        {kCroatian, u"Kartica neva\u017Ee\u0107a"},
        {kSlovenian, u"Project is invalid"},
        {kFrench, u"Project is invalid"},
        {kItalian, u"Progetto non valida"},
        {-1, u"Project is invalid"},
        {7, u"Project is invalid"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kInvalidProject.pick(c.language), QString::fromUtf16(c.expected)) << c.language;
}

TEST(LanguageTexts, PickOrKeepGivesNothingWithoutAnOwnText)
{
    EXPECT_EQ(kInvalidProject.pickOrKeep(kDutch), QStringLiteral("Project ongeldig"));
    EXPECT_EQ(kInvalidProject.pickOrKeep(kItalian), QStringLiteral("Progetto non valida"));
    // German and French hold null entries and 42 is out of range; all three give no value rather
    // than English.
    EXPECT_EQ(kInvalidProject.pickOrKeep(kGerman), std::nullopt);
    EXPECT_EQ(kInvalidProject.pickOrKeep(kFrench), std::nullopt);
    EXPECT_EQ(kInvalidProject.pickOrKeep(42), std::nullopt);
}

TEST(LanguageTexts, BalancePrefixPerLanguage)
{
    const char16_t *expected[] = {u"Saldo: ", u"Balance: ", u"Stanje: ", u"Stanje: ", u"Guthaben: ", u"Solde: ", u"Saldo: "};
    for (int language = 0; language < kLanguageCount; ++language)
        EXPECT_EQ(balancePrefix(language), QString::fromUtf16(expected[language])) << language;
}

TEST(DateTimeFormats, ShortDateAndLongTimeOfTheTerminal)
{
    // Day and month come out unpadded, hour and minute padded to two digits, and seconds and
    // milliseconds are dropped: 9:05:07.250 on 5 March shows as 5-3-2024 09:05.
    EXPECT_EQ(shortDateLongTime({2024, 3, 5, 9, 5, 7, 250}), "5-3-2024 09:05");
    EXPECT_EQ(shortDateLongTime({2024, 12, 15, 23, 59, 59, 0}), "15-12-2024 23:59");
}

} // namespace
