/*
 * Turns a birth date text in day-month-year form into the birthday fields of a customer: the date,
 * the long date of the next birthday in the terminal's language, whether that birthday is today,
 * and the age. Day numbers count from 30 December 1899, and a birth date on or before day number
 * 100 is treated as unknown.
 */
#include "Birthday.h"

#include <CardRecord.h>

#include <QLocale>

namespace terminal {
namespace {

constexpr int kFirstRealBirthDate = 100; // day number

// Language ids without a case of their own fall back to British English.
QLocale localeOf(int language)
{
    switch (language) {
    case 0:
        return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case 2:
        return QLocale(QLocale::Croatian, QLocale::Croatia);
    case 3:
        return QLocale(QLocale::Slovenian, QLocale::Slovenia);
    case 4:
        return QLocale(QLocale::German, QLocale::Germany);
    case 5:
        return QLocale(QLocale::French, QLocale::France);
    case 6:
        return QLocale(QLocale::Italian, QLocale::Italy);
    default:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

QDate birthdayIn(const QDate &birthDate, int year)
{
    // A 29 February birth date gets 1 March in 2025, but keeps 29 February in 2024.
    if (birthDate.month() == 2 && birthDate.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 3, 1);
    return QDate(year, birthDate.month(), birthDate.day());
}

} // namespace

QDate fromDayNumber(int dayNumber)
{
    return QDate(1899, 12, 30).addDays(dayNumber);
}

QDate nextBirthday(const QDate &birthDate, const QDate &today)
{
    if (!birthDate.isValid() || !today.isValid())
        return {};
    const QDate thisYear = birthdayIn(birthDate, today.year());
    // A birthday that falls on today counts as this year's. For a 14 March birthday, today 14
    // March returns today, while today 15 March returns next year's date.
    return thisYear < today ? birthdayIn(birthDate, today.year() + 1) : thisYear;
}

QString longDate(const QDate &date, int language)
{
    return localeOf(language).toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

BirthdayView birthdayView(const QString &birthDateText, const QDate &today, int language)
{
    BirthdayView view;
    const QDate birth = parseDayMonthYear(birthDateText);
    if (!birth.isValid() || birth <= fromDayNumber(kFirstRealBirthDate))
        return view;
    view.known = true;
    view.birthDate = QStringLiteral("%1-%2-%3").arg(birth.day()).arg(birth.month()).arg(birth.year());
    const QDate next = nextBirthday(birth, today);
    view.nextBirthday = longDate(next, language);
    view.isToday = next == today;
    // This is the difference in years only, so it matches the completed age on the birthday
    // itself, which is when isToday lets it show.
    view.age = today.year() - birth.year();
    return view;
}

} // namespace terminal
