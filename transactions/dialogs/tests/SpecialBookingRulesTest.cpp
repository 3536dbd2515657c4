/*
 * Unit tests for the special booking rules: FuelStation's category-based point conversion and its
 * note, how pelicanFields splits an article between the two bonus fields, the gift card issue
 * question per language, and reading gift card kinds from an ini file.
 */
#include <SpecialBookingRules.h>

#include <gtest/gtest.h>

using namespace transactions::dialogs;

TEST(FuelStation, PointsAreTheValueTimesTheFactorAsA32BitFloatTruncated)
{
    const struct {
        int category;
        int cents;
        int points;
    } cases[] = {{1, 10000, 33}, {2, 5000, 8}, {3, 99, 0}, {3, 10000, 100}, {4, 1000, 16}, {5, 60000, 99}};
    for (const auto &c : cases) {
        FuelStation station;
        station.choose(c.category);
        EXPECT_EQ(station.ConvertFuelAmount(c.cents), c.points) << c.category << ' ' << c.cents;
    }
}

TEST(FuelStation, NoCategoryGivesNothingAndAnUnknownOneKeepsTheLast)
{
    FuelStation station;
    EXPECT_EQ(station.ConvertFuelAmount(10000), 0);
    EXPECT_EQ(station.FuelCategoryNote(), QString());
    station.choose(2);
    // 9 is not a known category, so the category and the note stay those of 2.
    station.choose(9);
    EXPECT_EQ(station.category(), 2);
    EXPECT_EQ(station.FuelCategoryNote(), QStringLiteral("Camion Lires"));
}

TEST(PelicanBonus, ArticleGoesUnderTheChosenBonusKind)
{
    EXPECT_EQ(pelicanFields(0, 0).bonusA, 1);
    EXPECT_EQ(pelicanFields(0, 0).bonusB, 0);
    // The article is stored as its number plus one, in the field of the chosen kind. (0,0) gives
    // bonusA 1, (3,1) gives bonusB 4, and a missing article (-1) gives 0.
    EXPECT_EQ(pelicanFields(3, 1).bonusA, 0);
    EXPECT_EQ(pelicanFields(3, 1).bonusB, 4);
    EXPECT_EQ(pelicanFields(-1, 1).bonusB, 0);
}

TEST(GiftDialogs, QuestionByLanguageWithTheNoteAfterThreeLineBreaks)
{
    const QString k = QStringLiteral("Gold"), v = QStringLiteral("25,00"), c = QStringLiteral("Station");
    // With an empty note text, language 1 adds nothing after the question. Language 0 appends the
    // label, ": " and the text after three CRLFs. Language 5 yields an empty string.
    EXPECT_EQ(giftIssueQuestion(1, k, v, c, QStringLiteral("Note"), QString()),
              QStringLiteral("Are you sure you want to issue the \r\nGold gift card (value: 25,00) for Station?"));
    EXPECT_EQ(giftIssueQuestion(0, k, v, c, QStringLiteral("Aantekening"), QStringLiteral("Voor Kees")),
              QStringLiteral("Weet u zeker dat u de \r\nGold gift card (waarde: 25,00) voor Station wilt uitgeven?"
                             "\r\n\r\n\r\nAantekening: Voor Kees"));
    EXPECT_EQ(giftIssueQuestion(3, k, v, c, {}, {}),
              QStringLiteral("Ste prepricani, da \u017eelite izdati \r\nGold darilno kartico (vrednost:25,00) za Station?"));
    EXPECT_EQ(giftIssueQuestion(5, k, v, c, {}, {}), QString()); // no text of its own
}

TEST(GiftDialogs, KindsAreReadUpToTheFirstMissingOne)
{
    const auto file = protocol::IniFile::parse("[GiftCards]\nKind1=Silver\nKind2=Gold\nKind4=Lost\n");
    // Kind4 is never read, because reading stops at the missing Kind3.
    EXPECT_EQ(giftCardKindsFrom(file), (QStringList{QStringLiteral("Silver"), QStringLiteral("Gold")}));
}
