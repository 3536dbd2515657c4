/*
 * Checks the per-language country lists. Each list must be in the collation order of its
 * language's locale, hold no name twice and be as long as the English one. Each must hold the
 * names the customer view preselects, and an unknown language id must get the English list.
 */
#include <CountryLists.h>
#include <Language.h>

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QSet>

using namespace terminal;

namespace {

QLocale localeOf(int language)
{
    // Indexed by language id with no bounds check, so callers pass only 0 up to kLanguageCount -
    // 1. The order has to match the ids, or the sort check uses the wrong locale's collation.
    constexpr QLocale::Language languages[] = {QLocale::Dutch,  QLocale::English, QLocale::Croatian, QLocale::Slovenian,
                                               QLocale::German, QLocale::French,  QLocale::Italian};
    return QLocale(languages[language]);
}

TEST(CountryLists, AreSortedForTheirLanguageWithoutDoubles)
{
    const qsizetype englishCount = countryList(kEnglish).size();
    for (int language = 0; language < kLanguageCount; ++language) {
        const QStringList names = countryList(language);
        QCollator collator(localeOf(language));
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), collator);
        EXPECT_EQ(names, sorted) << language;
        // Building a set drops repeats, so a smaller set means some name occurs twice.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << language;
        EXPECT_EQ(names.size(), englishCount) << "every language lists the same countries: " << language;
    }
}

TEST(CountryLists, HoldTheDefaultsTheCustomerViewPreselects)
{
    struct Case {
        int language;
        const char16_t *name;
    };
    const Case cases[] = {
        {kDutch, u"Nederland"},  {kDutch, u"Belgi\u00EB"},  {kDutch, u"Suriname"},
        {kEnglish, u"Belgium"},  {kEnglish, u"Surinam"},    {kGerman, u"Belgien"},
        {kGerman, u"Surinam"},   {kFrench, u"Belgique"},    {kFrench, u"Surinam"},
        {kCroatian, u"Surinam"}, {kSlovenian, u"Surinam"},  {kItalian, u"Surinam"},
        {kCroatian, u"Hrvatska"}, {kCroatian, u"Bosna i Hercegovina"}, {kCroatian, u"Srbija"},
        {kSlovenian, u"Slovenija"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(countryList(c.language).contains(QString::fromUtf16(c.name)))
            << c.language << " " << QString::fromUtf16(c.name).toStdString();
}

TEST(CountryLists, UnknownLanguageGetsTheEnglishList)
{
    // 17 lies past every language id these tests use.
    EXPECT_EQ(countryList(17), countryList(kEnglish));
    EXPECT_FALSE(countryList(kEnglish).isEmpty());
}

} // namespace
