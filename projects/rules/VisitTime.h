#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace projects {

// The card's last visit as the card reply sends it (CARDLASTVISIT): day, month and year
// separated by "-", optionally a blank and hours, minutes and seconds separated by ":". Some
// services write "." between the date's parts. Each reader gives nothing for a text it cannot read.

// Date and time, "." read as "-" (the one-transaction-a-day rule).
std::optional<QDateTime> readVisitTime(const QString &text);

// Day, month, year, hour and minute; the seconds are not read; a date alone is midnight (the
// casino rule).
std::optional<QDateTime> readVisitMinute(const QString &text);

} // namespace projects
