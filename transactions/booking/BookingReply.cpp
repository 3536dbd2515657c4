#include "BookingReply.h"

#include <ReplyList.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace transactions {
namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

std::string_view afterFirst(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// A decimal number with '.' or ',' as separator; nothing when the text is not one.
bool readDecimal(std::string_view text, double &value)
{
    std::string t = protocol::trimmed(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty())
        return false;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::optional<int> readInteger(std::string_view text)
{
    const int a = protocol::toIntDefault(text, 0);
    if (a != 0 || protocol::toIntDefault(text, 1) == 0)
        return a;
    return std::nullopt;
}

// Trunc of a decimal within the 32-bit range, else the default.
int truncated(double value, int defaultValue)
{
    const double t = std::trunc(value);
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return defaultValue;
    return int(t);
}

void readBarForm(std::string_view afterEquals, BookingReply &r)
{
    const std::size_t bar = afterEquals.find('|');
    const std::string_view bookedText = bar == std::string_view::npos ? afterEquals : afterEquals.substr(0, bar);
    const std::string_view balanceText = bar == std::string_view::npos ? std::string_view() : afterEquals.substr(bar + 1);
    double booked = 0.0;
    double balance = 0.0;
    if (readDecimal(bookedText, booked)) {
        r.bookedDecimal = booked;
        r.booked = truncated(booked, -1);
    }
    if (readDecimal(balanceText, balance)) {
        r.newBalanceDecimal = balance;
        r.newBalance = truncated(balance, -1);
    }
}

void readStandardForm(std::string_view text, BookingReply &r)
{
    const std::string_view s = afterFirst(text, '=');
    const std::size_t second = s.find('=');
    const std::string_view t = second == std::string_view::npos ? s : s.substr(second + 1);

    // The new balance is the part of s before its first ';'; without one there is none.
    const std::size_t semicolon = s.find(';');
    r.newBalance = semicolon == std::string_view::npos ? -1 : protocol::toIntDefault(s.substr(0, semicolon), -1);

    const std::size_t tSemicolon = t.find(';');
    const std::string_view bookedText = tSemicolon == std::string_view::npos ? t : t.substr(tSemicolon + 1);
    const std::optional<int> booked = readInteger(bookedText);
    r.booked = booked && *booked != std::numeric_limits<int>::min() ? std::abs(*booked) : -1;
}

} // namespace

int replyCode(std::string_view reply)
{
    std::string_view firstLine = reply.substr(0, std::min(reply.find_first_of("\r\n"), reply.size()));
    return protocol::toIntDefault(afterFirst(firstLine, '='), 0);
}

BookingReply parseBookingReply(std::string_view reply, bool barForm)
{
    BookingReply r;
    r.text = protocol::trimmed(reply);
    const std::string upperText = upper(r.text);
    r.success = upperText.starts_with("SUCCESS=");
    r.error = upperText.find("ERROR") != std::string::npos;
    if (!r.success) {
        r.code = replyCode(r.text);
        return r;
    }
    if (barForm)
        readBarForm(afterFirst(r.text, '='), r);
    else
        readStandardForm(r.text, r);
    return r;
}

} // namespace transactions
