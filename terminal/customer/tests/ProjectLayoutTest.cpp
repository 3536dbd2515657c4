/*
 * Tests ApplyProjectLayout on a 220100 demo shop with one company and four extra fields set: two
 * edit fields, one list field and one of type 0. Extra fields are shown in pairs, so array indexes
 * 0 and 1 make row 0, 2 and 3 make row 1, and so on.
 */
#include <ProjectLayout.h>

#include <Translations.h>

#include <gtest/gtest.h>

using namespace terminal;

namespace {

TerminalSettings demoShop(int language = 1)
{
    TerminalSettings s;
    s.ProjectCode = "220100";
    s.LanguageId = language;
    // The underscores in these titles are dropped from the row labels, as ExtraFieldsByType
    // checks.
    s.extraFields[0] = {QStringLiteral("Favourite_product"), 1, 1, {}};
    s.extraFields[1] = {QStringLiteral("Shoe_size"), 1, 1, {}};
    s.extraFields[2] = {QStringLiteral("Membership"), 5, 5, {QStringLiteral("Bronze"), QStringLiteral("Gold")}};
    s.extraFields[5] = {QStringLiteral("Hidden"), 0, 0, {}};
    s.showcompanies = 1;
    s.companies = {{"1", QStringLiteral("Centre")}};
    return s;
}

} // namespace

TEST(ProjectLayout, ExtraFieldsByType)
{
    applyLanguage(1);
    const ProjectLayout layout = ApplyProjectLayout(demoShop());
    EXPECT_TRUE(layout.extraFields[0].editShown);
    EXPECT_FALSE(layout.extraFields[0].listShown);
    EXPECT_FALSE(layout.extraFields[2].editShown);
    EXPECT_TRUE(layout.extraFields[2].listShown);
    // List items start with an empty entry before the configured ones.
    EXPECT_EQ(layout.extraFields[2].items, (QStringList{QString(), QStringLiteral("Bronze"), QStringLiteral("Gold")}));
    EXPECT_EQ(layout.extraRows[0].label, QStringLiteral("Favouriteproduct / Shoesize"));
    EXPECT_TRUE(layout.extraRows[0].shown);
    // Row 1 shows Membership alone because field 4 has no title.
    EXPECT_EQ(layout.extraRows[1].label, QStringLiteral("Membership"));
    EXPECT_TRUE(layout.extraRows[1].shown);
    EXPECT_FALSE(layout.extraRows[2].shown); // fields 5 and 6 are of type 0
    EXPECT_FALSE(layout.extraRows[3].shown);
    EXPECT_TRUE(layout.companyShown);
    EXPECT_EQ(layout.companies, (QStringList{QString(), QStringLiteral("Centre")}));
}

TEST(ProjectLayout, LongListsDropDownWhollyInCroatianAndSlovenian)
{
    TerminalSettings s = demoShop(2);
    // Nine added entries plus the two configured make eleven, more than eight, so language 2 drops
    // the whole list and language 1 does not.
    for (int i = 0; i < 9; ++i)
        s.extraFields[2].items.append(QString::number(i));
    EXPECT_TRUE(ApplyProjectLayout(s).extraFields[2].dropDownAll);
    s.LanguageId = 1;
    EXPECT_FALSE(ApplyProjectLayout(s).extraFields[2].dropDownAll);
}

TEST(ProjectLayout, OptionalFieldsHintsAndFooter)
{
    // Language 0 gives Dutch captions. The test re-applies language 1 at its end so later tests
    // keep English.
    applyLanguage(0);
    TerminalSettings s = demoShop(0);
    s.SW_SHOWREFERENCE = true;
    s.SW_showtotalspent = true;
    s.REFERRALPERCENTAGE = 5;
    s.COUNTRY = QStringLiteral("Nederland");
    ProjectLayout layout = ApplyProjectLayout(s);
    EXPECT_EQ(layout.mailingLabel, QStringLiteral("In mailing lijst"));
    EXPECT_TRUE(layout.referenceShown);
    EXPECT_TRUE(layout.totalSumShown);
    EXPECT_TRUE(layout.referralShown);
    EXPECT_FALSE(layout.rewardPerUnitShown);
    EXPECT_TRUE(layout.provinceShown);
    EXPECT_TRUE(layout.dutchPostcode);
    EXPECT_TRUE(layout.countries.contains(QStringLiteral("Nederland")));
    EXPECT_EQ(layout.countryPreselect, QStringLiteral("Nederland"));
    EXPECT_EQ(layout.balanceHint, QStringLiteral("Saldo"));
    EXPECT_EQ(layout.cancelHint, QStringLiteral("Verbergen..."));
    EXPECT_FALSE(layout.availablePointsShown);

    // 650106 with level type 3 hides the province and shows the available points with their hint.
    s.ProjectCode = "650106";
    s.LEVELTYPE = 3;
    s.orgavailablepoints = 1200;
    layout = ApplyProjectLayout(s);
    EXPECT_FALSE(layout.provinceShown);
    EXPECT_TRUE(layout.availablePointsShown);
    EXPECT_EQ(layout.availablePointsText, QStringLiteral("Beschikbare punten: 1200"));
    EXPECT_EQ(layout.availablePointsHint, QStringLiteral("Klik om punten bij te bestellen..."));

    // Language 3 has no balance hint and no Dutch postcode pattern, and it gets its own cancel
    // hint.
    s.LanguageId = 3;
    layout = ApplyProjectLayout(s);
    EXPECT_FALSE(layout.balanceHint);
    EXPECT_EQ(layout.cancelHint, QStringLiteral("Skriti..."));
    EXPECT_FALSE(layout.dutchPostcode);
    applyLanguage(1);
}
