#pragma once

#include <QDate>
#include <QDateTime>

#include <array>

namespace projects {

// The day parts of the casino projects 021119 and 021120: a visit earns points at most once per
// day part, and the points depend on the day part. The parts are built from the date of the
// moment asked about; the current time is always passed in (the caller's clock).
//
//   1  02:00 - 10:00  2 points      3  15:00 - 20:00         1 point
//   2  10:00 - 15:00  2 points      4  20:00 - 02:00 next day 1 point
//
// No part of a day covers its own 00:00 to 02:00.
class TCrownplay {
public:
    struct DayPart {
        QDateTime start; // included
        QDateTime end;   // not included
        int points = 0;
    };
    static constexpr int kDayPartCount = 4;

    static std::array<DayPart, kDayPartCount> dayPartsOf(QDate today);

    static bool InDayPart(const DayPart &part, const QDateTime &time);
    // The points of the day part of today that holds `now`; 0 when none does.
    static int CurrentDayPartPoints(const QDateTime &now);
    // True when one day part of now's day holds both `time` and `now`.
    static bool SameDayPart(const QDateTime &time, const QDateTime &now);
};

} // namespace projects
