#pragma once

#include <QDate>
#include <QString>

namespace terminal {

// A date from its day number (day 1 is 31 December 1899, day 50 is 18 February 1900).
QDate fromDayNumber(int dayNumber);

// The next birthday on or after today: this year's (29 February becomes 1 March in a year that is
// not a leap year), or next year's when this year's has passed.
QDate nextBirthday(const QDate &birthDate, const QDate &today);

// "dddd d mmmm yyyy" with the day and month names of the language ("zaterdag 14 maart 2026").
QString longDate(const QDate &date, int language);

struct BirthdayView {
    bool known = false;      // the birth date is a real date (after day number 100)
    QString birthDate;       // "d-m-yyyy"
    QString nextBirthday;    // long date of the next birthday
    bool isToday = false;    // the birthday picture and the age show
    int age = 0;
};

// The birthday fields for a birth date as the reply sends it (day-month-year). A text that is no
// date leaves everything empty.
BirthdayView birthdayView(const QString &birthDateText, const QDate &today, int language);

} // namespace terminal
