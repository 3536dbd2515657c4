/*
 * Works out the four day parts of a given date from a fixed rule table, then answers point and
 * same-part questions by scanning those parts in table order. A part whose end hour is not after
 * its start hour gets its end on the following day.
 */
#include "TCrownplay.h"

namespace projects {
namespace {

struct DayPartRule {
    int fromHour;
    int untilHour; // on the next day when not after fromHour
    int points;
};

constexpr std::array<DayPartRule, TCrownplay::kDayPartCount> kDayParts{{
    {2, 10, 2},
    {10, 15, 2},
    {15, 20, 1},
    {20, 2, 1},
}};

} // namespace

std::array<TCrownplay::DayPart, TCrownplay::kDayPartCount> TCrownplay::dayPartsOf(QDate today)
{
    std::array<DayPart, kDayPartCount> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DayPartRule &rule = kDayParts[i];
        // On a given date, the 20-to-2 rule gives 20:00 that day to 02:00 the next day.
        const QDate endDay = rule.untilHour > rule.fromHour ? today : today.addDays(1);
        parts[i] = {QDateTime(today, QTime(rule.fromHour, 0)), QDateTime(endDay, QTime(rule.untilHour, 0)),
                    rule.points};
    }
    return parts;
}

bool TCrownplay::InDayPart(const DayPart &part, const QDateTime &time)
{
    return part.start <= time && time < part.end;
}

int TCrownplay::CurrentDayPartPoints(const QDateTime &now)
{
    int points = 0;
    // Only the parts built from now's own date are checked. So 01:00 falls in none of them and
    // gives 0, even though the previous evening's part covers it. The parts do not overlap, so at
    // most one matches.
    for (const DayPart &part : dayPartsOf(now.date()))
        if (InDayPart(part, now))
            points = part.points;
    return points;
}

bool TCrownplay::SameDayPart(const QDateTime &time, const QDateTime &now)
{
    // Both moments are tested only against the parts of now's date, so a time in the previous
    // day's evening part never matches.
    for (const DayPart &part : dayPartsOf(now.date()))
        if (InDayPart(part, time) && InDayPart(part, now))
            return true;
    return false;
}

} // namespace projects
