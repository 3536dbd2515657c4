/*
 * Tests nextBirthday, birthdayView and fromDayNumber. A birthday on the reference day counts as
 * today, a 29 February birthday falls on 1 March in common years, and a text that does not read as
 * day-month-year leaves the view empty.
 */
#include <Birthday.h>

#include <gtest/gtest.h>

using namespace terminal;

TEST(Birthday, NextBirthdayIsThisYearsOrNextYears)
{
    const QDate birth(1985, 3, 14);
    EXPECT_EQ(nextBirthday(birth, QDate(2025, 1, 10)), QDate(2025, 3, 14));
    EXPECT_EQ(nextBirthday(birth, QDate(2025, 3, 14)), QDate(2025, 3, 14));
    EXPECT_EQ(nextBirthday(birth, QDate(2025, 3, 15)), QDate(2026, 3, 14));
}

TEST(Birthday, TwentyNinthOfFebruaryIsFirstOfMarchInOtherYears)
{
    const QDate leapling(2012, 2, 29);
    EXPECT_EQ(nextBirthday(leapling, QDate(2025, 2, 1)), QDate(2025, 3, 1));
    // After 1 March 2027 the next 29 February exists, in leap year 2028, so the real date comes
    // back.
    EXPECT_EQ(nextBirthday(leapling, QDate(2027, 3, 2)), QDate(2028, 2, 29));
    EXPECT_EQ(nextBirthday(leapling, QDate(2028, 1, 1)), QDate(2028, 2, 29));
}

TEST(Birthday, ViewShowsTheLongDateAndTheAgeOnTheDay)
{
    // Language 0 gives Dutch names, 1 English and 4 German. The shown date of birth drops the
    // month's leading zero.
    BirthdayView view = birthdayView(QStringLiteral("14-03-1985"), QDate(2026, 3, 1), 0);
    EXPECT_TRUE(view.known);
    EXPECT_EQ(view.birthDate, QStringLiteral("14-3-1985"));
    EXPECT_EQ(view.nextBirthday, QStringLiteral("zaterdag 14 maart 2026"));
    EXPECT_FALSE(view.isToday);
    EXPECT_EQ(birthdayView(QStringLiteral("14-03-1985"), QDate(2026, 3, 1), 1).nextBirthday,
              QStringLiteral("Saturday 14 March 2026"));
    EXPECT_EQ(birthdayView(QStringLiteral("14-03-1985"), QDate(2026, 3, 1), 4).nextBirthday,
              QStringLiteral("Samstag 14 März 2026"));

    view = birthdayView(QStringLiteral("14-3-1985"), QDate(2026, 3, 14), 1);
    EXPECT_TRUE(view.isToday);
    // Born 1985, so the holder turns 41 on the day itself in 2026.
    EXPECT_EQ(view.age, 41);
}

TEST(Birthday, ATextThatIsNoDateLeavesTheFieldsEmpty)
{
    // Covers an impossible date, another order, another separator, no digits and 01-01-1900, which
    // counts as no date.
    for (const char *text : {"", "31-02-1990", "1990-03-14", "14/03/1985", "abc", "01-01-1900"}) {
        const BirthdayView view = birthdayView(QString::fromLatin1(text), QDate(2025, 1, 1), 1);
        EXPECT_FALSE(view.known) << text;
        EXPECT_TRUE(view.nextBirthday.isEmpty()) << text;
    }
    // Day numbers 50 and 100 are fifty days apart, as are 18 February and 9 April 1900 (10 + 31 +
    // 9 days).
    EXPECT_EQ(fromDayNumber(50), QDate(1900, 2, 18));
    EXPECT_EQ(fromDayNumber(100), QDate(1900, 4, 9));
}
