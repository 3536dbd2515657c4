/*
 * Checks the day-part rules around one fixed date. It tests the points at each border minute,
 * pairs of moments that do or do not share a part, and that the evening part runs into the next
 * day.
 */
#include "TCrownplay.h"

#include <gtest/gtest.h>

using projects::TCrownplay;

namespace {

const QDate kToday(2026, 3, 14);

QDateTime at(int dayOffset, int hour, int minute)
{
    // dayOffset moves the date, so -1 and 1 give the day before and the day after the fixed date.
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute));
}

struct PointsCase {
    int hour;
    int minute;
    int points;
};

TEST(TCrownplay, PointsAtTheBordersOfTheDayParts)
{
    const PointsCase cases[] = {
        {0, 0, 0},  {1, 30, 0}, {1, 59, 0},  {2, 0, 2},   {9, 59, 2},  {10, 0, 2}, {14, 59, 2},
        {15, 0, 1}, {19, 59, 1}, {20, 0, 1}, {23, 59, 1},
    };
    for (const PointsCase &c : cases)
        EXPECT_EQ(TCrownplay::CurrentDayPartPoints(at(0, c.hour, c.minute)), c.points)
            << c.hour << ":" << c.minute;
}

struct SameCase {
    const char *name;
    QDateTime time;
    QDateTime now;
    bool same;
};

TEST(TCrownplay, SameDayPart)
{
    const SameCase cases[] = {
        {"23:00 and 23:30 of one evening", at(0, 23, 0), at(0, 23, 30), true},
        {"yesterday 23:00 and 01:00 after midnight", at(-1, 23, 0), at(0, 1, 0), false},
        {"09:59 and 10:00 are two parts", at(0, 9, 59), at(0, 10, 0), false},
        {"10:00 and 14:59 share part 2", at(0, 10, 0), at(0, 14, 59), true},
        {"the same time in no part", at(0, 1, 0), at(0, 1, 0), false},
        {"tomorrow 01:00 belongs to tonight's part", at(1, 1, 0), at(0, 21, 0), true},
        {"the same hour yesterday", at(-1, 12, 0), at(0, 12, 0), false},
    };
    for (const SameCase &c : cases)
        EXPECT_EQ(TCrownplay::SameDayPart(c.time, c.now), c.same) << c.name;
}

TEST(TCrownplay, FourthPartEndsTomorrow)
{
    const auto parts = TCrownplay::dayPartsOf(kToday);
    EXPECT_EQ(parts[3].start, at(0, 20, 0));
    EXPECT_EQ(parts[3].end, at(1, 2, 0));
    EXPECT_TRUE(TCrownplay::InDayPart(parts[3], at(1, 1, 59)));
    // The end is exclusive, so 02:00 itself is outside the part.
    EXPECT_FALSE(TCrownplay::InDayPart(parts[3], at(1, 2, 0)));
}

} // namespace
