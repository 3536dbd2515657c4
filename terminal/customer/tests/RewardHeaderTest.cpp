/*
 * Tests the reward header on its own. rewardTierPercentage maps a project code and a whole-number
 * amount to a tier percentage. digitsValue turns a formatted amount text into that number.
 * SetRewardHeader combines both with the card and project fields into an optional header text and
 * two flags.
 */
#include <RewardHeader.h>

#include <gtest/gtest.h>

using namespace terminal;

// Each pair sits on either side of a tier edge. For 102022, 500000 still gets 5 and 500001 gets 6,
// so the edge value belongs to the lower tier. For 105001, both 49999 and 50000 give 1.
TEST(RewardHeader, TierBorders)
{
    struct Case {
        const char *project;
        long long value;
        int percent;
    } const cases[] = {
        {"102022", 500000, 5},   {"102022", 500001, 6},   {"102026", 5000000, 14}, {"102026", 5000001, 15},
        {"100001", 59, 10},      {"102064", 60, 20},      {"100001", 249, 30},     {"100001", 250, 50},
        {"105001", 49999, 1},    {"105001", 50000, 1},    {"105001", 50001, 2},    {"105001", 2000001, 10},
        {"102036", 2000000, 1},  {"102036", 10000001, 20}, {"102038", 25000000, 15}, {"102039", 100001, 10},
        {"102042", 5000000, 5},  {"102042", 5000001, 10}, {"102080", 2500001, 25}, {"300020", 20000, 10},
        {"300020", 1200001, 30},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rewardTierPercentage(c.project, c.value), c.percent) << c.project << " " << c.value;
    // A project with no tier table, here 220100, gives an empty result rather than 0.
    EXPECT_FALSE(rewardTierPercentage("220100", 100));
}

TEST(RewardHeader, ReadsTheDigitsOfTheFieldText)
{
    // Only the digits count; currency signs, separators and brackets are dropped, so "€ 5.000,01"
    // reads as 500001. A run of digits too long for long long saturates at its maximum instead of
    // wrapping.
    EXPECT_EQ(digitsValue(QStringLiteral("€ 5.000,01")), 500001);
    EXPECT_EQ(digitsValue(QStringLiteral("(€ 12,50)")), 1250);
    EXPECT_EQ(digitsValue(QString()), 0);
    EXPECT_EQ(digitsValue(QStringLiteral("99999999999999999999999")), std::numeric_limits<long long>::max());

    RewardHeaderInput input;
    input.projectCode = "102022";
    input.cardType = 1;
    input.balanceText = QStringLiteral("€ 5.000,01");
    // The balance 500001 lies just above the 500000 edge of 102022, so the expected header is 6%.
    EXPECT_EQ(SetRewardHeader(input).text, QStringLiteral("Ostvareni: 6%"));
    input.projectCode = "300020";
    input.totalSpentText = QStringLiteral("€ 150,00");
    EXPECT_EQ(SetRewardHeader(input).text, QStringLiteral("Dobroimetje: 10%"));
}

TEST(RewardHeader, ConditionsAndTheOtherProjects)
{
    RewardHeaderInput input;
    input.projectCode = "102022";
    input.lookupProjectCode = "102022";
    input.cardType = 5;
    EXPECT_FALSE(SetRewardHeader(input).text); // the header stays as it is

    input.projectCode = "102080";
    input.rewardPerUnitText = QStringLiteral("7");
    EXPECT_FALSE(SetRewardHeader(input).text);
    // The card type is still 5. With a reward per unit of 0, the total spent of 600000 is expected
    // to give the 102080 header of 10%.
    input.rewardPerUnitText = QStringLiteral("0");
    input.totalSpentText = QStringLiteral("€ 6.000,00");
    EXPECT_EQ(SetRewardHeader(input).text, QStringLiteral("Ostvareni: 10%"));

    input.projectCode = "100001";
    input.rewardPerUnitText = QString();
    input.transactionsText = QStringLiteral("150");
    EXPECT_EQ(SetRewardHeader(input).text, QStringLiteral("Ostvareni: 30%"));

    // Starts again from defaults. 220100 has no tiers, so the header becomes the balance hint and
    // text, and emptyBalanceLabel is set. With projectType 3, a suffix is appended and the flag is
    // cleared.
    input = {};
    input.projectCode = "220100";
    input.lookupProjectCode = "220100";
    input.balanceHint = QStringLiteral("Balance");
    input.balanceText = QStringLiteral("1250");
    RewardHeader header = SetRewardHeader(input);
    EXPECT_EQ(header.text, QStringLiteral("Balance: 1250"));
    EXPECT_TRUE(header.emptyBalanceLabel);
    input.projectType = 3;
    header = SetRewardHeader(input);
    EXPECT_EQ(header.text, QStringLiteral("Balance: 1250 Brightsave"));
    EXPECT_FALSE(header.emptyBalanceLabel);

    input.lookupProjectCode = "300024";
    input.totalSpentCaption = QStringLiteral("Totale besteding");
    input.totalSpentText = QStringLiteral("€ 1,00");
    EXPECT_EQ(SetRewardHeader(input).text, QStringLiteral("Totale besteding: € 1,00"));

    // For 102083 no text is produced; instead the header only asks for the organisation and total
    // to be carried to the form.
    input.projectCode = "102083";
    input.lookupProjectCode = "102083";
    header = SetRewardHeader(input);
    EXPECT_FALSE(header.text);
    EXPECT_TRUE(header.organisationAndTotalToForm);
}
