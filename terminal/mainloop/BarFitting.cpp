/*
 * Builds and fits the two texts of the window bar. The clock first tries its long localised form,
 * then the short numeric one, keeping the first whose right edge plus a 10-pixel gap stays left of
 * the buttons. The title is cut from the end and given an ellipsis until it fits.
 */
#include "BarFitting.h"

#include <QLocale>

#include <array>

namespace terminal::mainloop {
namespace {

// The language ids' locales for day and month names.
constexpr std::array kLocales = {
    QLocale::Dutch, QLocale::English, QLocale::Croatian, QLocale::Slovenian,
    QLocale::German, QLocale::French, QLocale::Italian,
};

QLocale localeOf(int language)
{
    // Ids outside the table get English names rather than an out-of-range read.
    if (language < 0 || language >= static_cast<int>(kLocales.size()))
        return QLocale(QLocale::English);
    return QLocale(kLocales[static_cast<std::size_t>(language)]);
}

} // namespace

QString clockLongText(const QDateTime &now, int language)
{
    const QLocale locale = localeOf(language);
    const QDate date = now.date();
    // English on Thursday 14 March 2024 at 10:00 gives "Thursday 14 March 2024 10:00:00"; the hour
    // is not padded.
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(date.day())
        + QLatin1Char(' ') + locale.monthName(date.month(), QLocale::LongFormat)
        + QLatin1Char(' ') + QString::number(date.year()) + QLatin1Char(' ')
        + now.time().toString(QStringLiteral("H:mm:ss"));
}

QString clockShortText(const QDateTime &now)
{
    return now.toString(QStringLiteral("dd-MM-yyyy H:mm:ss"));
}

ClockFit fitClock(const QDateTime &now, int language, int clockLeft, int buttonsLeft, const TextWidth &width)
{
    if (language == kNoClockLanguage)
        return {};
    // With the clock at 100, buttons at 400 and a text 291 pixels wide, 100 + 291 + 10 = 401 does
    // not fit.
    const auto fits = [&](const QString &text) { return clockLeft + width(text) + kClockButtonGap <= buttonsLeft; };
    if (QString text = clockLongText(now, language); fits(text))
        return {ClockFit::Form::Long, std::move(text)};
    if (QString text = clockShortText(now); fits(text))
        return {ClockFit::Form::Short, std::move(text)};
    return {};
}

QString fitTitle(const QString &title, int titleLeft, int rightLimit, const TextWidth &width)
{
    const int available = rightLimit - kTitleButtonGap - titleLeft;
    const QString ellipsis = QString::fromUtf16(kEllipsis);
    QString text = title;
    bool shortened = false;
    // For "Terminal" the first pass gives "Termina...". Each later pass chops the ellipsis plus
    // one more character: "Termin...", "Termi...", and so on. The two breaks stop at "..." alone.
    while (width(text) > available) {
        if (!shortened) {
            text.chop(1);
            shortened = true;
        } else {
            if (text.size() <= ellipsis.size())
                break;
            text.chop(ellipsis.size() + 1);
        }
        text += ellipsis;
        if (text == ellipsis)
            break;
    }
    return text;
}

} // namespace terminal::mainloop
