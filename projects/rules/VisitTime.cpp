/*
 * Parses the card reply's last-visit text into a local-time QDateTime. A regular expression splits
 * out day, month, year and an optional time. combined then builds the date and time, giving
 * nothing when either is out of range, such as a day the month lacks. readVisitTime first turns
 * dots into dashes and keeps the seconds; readVisitMinute does neither.
 */
#include "VisitTime.h"

#include <QRegularExpression>

namespace projects {
namespace {

struct Parts {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
};

// "d-m-yyyy", optionally followed by " h:n" and ":s".
std::optional<Parts> splitVisit(const QString &text)
{
    // Blanks around the text are allowed and the year takes one to four digits. Groups left out
    // read as 0, so a date alone becomes midnight.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,2})-(\d{1,2})-(\d{1,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Parts p;
    p.day = m.captured(1).toInt();
    p.month = m.captured(2).toInt();
    p.year = m.captured(3).toInt();
    p.hour = m.captured(4).toInt();
    p.minute = m.captured(5).toInt();
    p.second = m.captured(6).toInt();
    return p;
}

std::optional<QDateTime> combined(const Parts &p, bool withSeconds)
{
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, withSeconds ? p.second : 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace

std::optional<QDateTime> readVisitTime(const QString &text)
{
    QString dashed = text;
    dashed.replace(QLatin1Char('.'), QLatin1Char('-'));
    const std::optional<Parts> parts = splitVisit(dashed);
    return parts ? combined(*parts, true) : std::nullopt;
}

std::optional<QDateTime> readVisitMinute(const QString &text)
{
    const std::optional<Parts> parts = splitVisit(text);
    return parts ? combined(*parts, false) : std::nullopt;
}

} // namespace projects
