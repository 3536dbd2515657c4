/*
 * Converts timestamps to the service's text forms, shifts ISO days by whole days, and reads the
 * terminal's day text. isIsoDay checks only the shape of a "yyyy-mm-dd" text and number reads its
 * digits. addDays and isoDayFrom then build a std::chrono year_month_day and test ok(), so an
 * impossible day gives an empty result instead of being rolled into the next month. Both write
 * their answer back through isoDate.
 */
#include "Dates.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace central {
namespace {

bool isIsoDay(std::string_view text)
{
    // Shape only: "2024-13-45" passes here, so a caller that needs a real day must still check it,
    // as addDays does and dayMonthYear does not.
    return text.size() == 10 && text[4] == '-' && text[7] == '-'
        && std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

int number(std::string_view text)
{
    int value = 0;
    // The from_chars result is ignored, so empty or non-digit text leaves 0; callers check the
    // digits before they get here.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::string isoDate(const protocol::Timestamp &t)
{
    return protocol::zeroFill(t.year, 4) + "-" + protocol::zeroFill(t.month, 2) + "-" + protocol::zeroFill(t.day, 2);
}

std::string isoDateTime(const protocol::Timestamp &t)
{
    return isoDate(t) + " " + protocol::zeroFill(t.hour, 2) + ":" + protocol::zeroFill(t.minute, 2) + ":"
        + protocol::zeroFill(t.second, 2);
}

std::string addDays(std::string_view isoDay, int days)
{
    using namespace std::chrono;
    if (!isIsoDay(isoDay))
        return {};
    const year_month_day start{year{number(isoDay.substr(0, 4))}, month{static_cast<unsigned>(number(isoDay.substr(5, 2)))},
                               day{static_cast<unsigned>(number(isoDay.substr(8, 2)))}};
    // Rejects days that do not exist, e.g. "2023-02-29", so they give an empty string instead of
    // becoming 1 March.
    if (!start.ok())
        return {};
    // sys_days arithmetic crosses months and years: "2024-02-28" plus 2 gives 2024-03-01, and
    // minus 3 from "2024-03-01" gives 2024-02-27.
    const year_month_day end{sys_days{start} + std::chrono::days{days}};
    protocol::Timestamp t;
    t.year = static_cast<int>(end.year());
    t.month = static_cast<int>(static_cast<unsigned>(end.month()));
    t.day = static_cast<int>(static_cast<unsigned>(end.day()));
    return isoDate(t);
}

std::string dayMonthYear(std::string_view isoDay)
{
    if (!isIsoDay(isoDay))
        return {};
    // Only reorders slices, so "2024-13-45" comes out as "45-13-2024".
    std::string out(isoDay.substr(8, 2));
    out += '-';
    out += isoDay.substr(5, 2);
    out += '-';
    out += isoDay.substr(0, 4);
    return out;
}

std::optional<std::string> isoDayFrom(std::string_view text, DayOrder order)
{
    using namespace std::chrono;
    const std::size_t first = text.find('-');
    // When there is no first dash, second stays npos and the text is refused.
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view a = text.substr(0, first);
    const std::string_view b = text.substr(first + 1, second - first - 1);
    // The year is everything after the second dash, so a third dash makes it fail the digit check.
    const std::string_view y = text.substr(second + 1);
    const auto digits = [](std::string_view part, std::size_t min, std::size_t max) {
        return part.size() >= min && part.size() <= max
            && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(a, 1, 2) || !digits(b, 1, 2) || !digits(y, 4, 4))
        return std::nullopt;
    // The order only swaps the first two parts: "3-5-2024" is 3 May with DayFirst and 5 March with
    // MonthFirst.
    const int dayNumber = number(order == DayOrder::DayFirst ? a : b);
    const int monthNumber = number(order == DayOrder::DayFirst ? b : a);
    const year_month_day date{year{number(y)}, month{static_cast<unsigned>(monthNumber)},
                              day{static_cast<unsigned>(dayNumber)}};
    // Rejects "31-4-2024", since April has 30 days.
    if (!date.ok())
        return std::nullopt;
    protocol::Timestamp t;
    t.year = number(y);
    t.month = monthNumber;
    t.day = dayNumber;
    // zeroFill pads the parts, so "5-3-2024" with DayFirst becomes "2024-03-05".
    return isoDate(t);
}

} // namespace central
