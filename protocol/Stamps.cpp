/*
 * Reads the local clock into a Timestamp and renders it as fixed-width decimal text or as
 * six-digit hex stamps. The decimal forms build on zeroFill and twoDigits. The shorter and longer
 * forms are cut from formatYyyymmddhhnnss or added to it, so its field order governs them all.
 */
#include "Stamps.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace protocol {
namespace {

std::string twoDigits(int v)
{
    // Keeps the last two digits, so 2024 gives "24" and 5 gives "05"; a negative value gives "00".
    return zeroFill(v % 100 < 0 ? 0 : v % 100, 2);
}

std::string hexSix(long value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06lX", static_cast<unsigned long>(value));
    return buffer;
}

} // namespace

Timestamp Timestamp::now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // localtime_r fills the caller's tm rather than shared static storage; tm counts years from
    // 1900 and months from 0, hence the offsets below.
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(ms)};
}

std::string zeroFill(std::string_view text, std::size_t width)
{
    std::string out;
    if (text.size() < width)
        out.assign(width - text.size(), '0');
    out.append(text);
    return out;
}

std::string zeroFill(long long number, std::size_t width)
{
    return zeroFill(std::to_string(number), width);
}

std::string dateHexStamp(const Timestamp &t)
{
    // For 5 March 2024: 24*10000 + 3*100 + 5 = 240305, written as "03AAB1".
    return hexSix((t.year % 100) * 10000L + t.month * 100L + t.day);
}

std::string timeHexStamp(const Timestamp &t)
{
    return hexSix(t.hour * 10000L + t.minute * 100L + t.second);
}

std::string formatYyyymmddhhnnss(const Timestamp &t)
{
    return zeroFill(t.year, 4) + twoDigits(t.month) + twoDigits(t.day) + twoDigits(t.hour) + twoDigits(t.minute)
        + twoDigits(t.second);
}

std::string formatYymmddhhnnss(const Timestamp &t)
{
    // Drops the century digits, so "20240305..." becomes "240305...".
    return formatYyyymmddhhnnss(t).substr(2);
}

std::string formatYyyymmddhhnnsszzz(const Timestamp &t)
{
    return formatYyyymmddhhnnss(t) + zeroFill(t.millisecond, 3);
}

std::string formatDayMonthYearTime(const Timestamp &t)
{
    return twoDigits(t.day) + "-" + twoDigits(t.month) + "-" + zeroFill(t.year, 4) + " " + twoDigits(t.hour) + ":"
        + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

} // namespace protocol
