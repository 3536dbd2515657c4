#pragma once

#include <string>
#include <string_view>

namespace protocol {

// A local date and time as the clock gave it; tokens take it as a parameter so that
// tests can fix the moment.
struct Timestamp {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static Timestamp now();
};

// Left-pads with '0' to at least `width` characters; longer texts stay as they are.
std::string zeroFill(std::string_view text, std::size_t width);
std::string zeroFill(long long number, std::size_t width);

// "yymmdd" / "hhnnss" read as decimal and written as six upper-case hex digits.
std::string dateHexStamp(const Timestamp &t);
std::string timeHexStamp(const Timestamp &t);

std::string formatYyyymmddhhnnss(const Timestamp &t);
std::string formatYymmddhhnnss(const Timestamp &t);
std::string formatYyyymmddhhnnsszzz(const Timestamp &t);
// "dd-mm-yyyy hh:nn:ss"
std::string formatDayMonthYearTime(const Timestamp &t);

} // namespace protocol
