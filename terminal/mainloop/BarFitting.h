#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace terminal::mainloop {

// Width in pixels of a text in the font it is shown in.
using TextWidth = std::function<int(const QString &)>;

// The clock in the window bar: "dddd d mmmm yyyy h:nn:ss" with the day and month names of the
// language, or "dd-mm-yyyy h:nn:ss" when the long form would reach within 10 pixels of the
// bar's buttons; hidden when even that does not fit. Language 4 shows no clock.
struct ClockFit {
    enum class Form { Long, Short, Hidden };
    Form form = Form::Hidden;
    QString text;
};

inline constexpr int kClockButtonGap = 10;
inline constexpr int kTitleButtonGap = 20;
inline constexpr int kNoClockLanguage = 4;
inline constexpr char16_t kEllipsis[] = u"...";

QString clockLongText(const QDateTime &now, int language);
QString clockShortText(const QDateTime &now);

// clockLeft: where the clock starts; buttonsLeft: the left edge of the bar's buttons.
ClockFit fitClock(const QDateTime &now, int language, int clockLeft, int buttonsLeft, const TextWidth &width);

// The title shortened until it fits between titleLeft and rightLimit less 20 pixels: first
// the last character gives way to "...", then one more character at a time. A title that
// fits stays as it is; "..." alone is the shortest result.
QString fitTitle(const QString &title, int titleLeft, int rightLimit, const TextWidth &width);

} // namespace terminal::mainloop
