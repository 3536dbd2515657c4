/*
 * Turns the booking service's reply into a BookingReply. The text is trimmed, success means a
 * case-insensitive "SUCCESS=" prefix and error means "ERROR" anywhere. A non-success keeps only
 * the code read from its first line. A success's values are read in one of two layouts: the bar
 * form, whose decimals are truncated to int, or the standard form of integers. Any value that is
 * not read stays at -1, and valuesRead is set only when both were read.
 */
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
    // The byte is cast to unsigned char before toupper, which keeps bytes above 127 from reaching
    // it as negative values.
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
std::optional<double> readDecimal(std::string_view text)
{
    std::string t = protocol::trimmed(text);
    std::replace(t.begin(), t.end(), ',', '.');
    double v = 0.0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end check rejects trailing text such as "12abc", and isfinite rejects "inf" and "nan",
    // which from_chars accepts.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Trunc of a decimal when it lies within the 32-bit range.
std::optional<int> truncated(double value)
{
    const double t = std::trunc(value);
    // The range is checked before converting, because converting a double outside int's range to
    // int is undefined behaviour.
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(t);
}

void readBarForm(std::string_view afterEquals, BookingReply &r)
{
    // For "12.5|40,75", booked reads 12.5 and truncates to 12, and the balance reads 40.75 and
    // truncates to 40. With no '|', the balance text is empty, so newBalance is -1 and valuesRead
    // is false.
    const std::size_t bar = afterEquals.find('|');
    const std::string_view bookedText = bar == std::string_view::npos ? afterEquals : afterEquals.substr(0, bar);
    const std::string_view balanceText = bar == std::string_view::npos ? std::string_view() : afterEquals.substr(bar + 1);
    const std::optional<double> booked = readDecimal(bookedText);
    const std::optional<double> balance = readDecimal(balanceText);
    const std::optional<int> bookedInt = booked ? truncated(*booked) : std::nullopt;
    const std::optional<int> balanceInt = balance ? truncated(*balance) : std::nullopt;
    r.bookedDecimal = booked.value_or(0.0);
    r.newBalanceDecimal = balance.value_or(0.0);
    r.booked = bookedInt.value_or(-1);
    r.newBalance = balanceInt.value_or(-1);
    r.valuesRead = bookedInt && balanceInt;
}

void readStandardForm(std::string_view text, BookingReply &r)
{
    const std::string_view s = afterFirst(text, '=');
    const std::size_t second = s.find('=');
    // Without a second '=', t is all of s, so for "SUCCESS=250;30" the booked text is "30", the
    // part after s's first ';'.
    const std::string_view t = second == std::string_view::npos ? s : s.substr(second + 1);

    // The new balance is the part of s before its first ';'; without one there is none.
    const std::size_t semicolon = s.find(';');
    const std::optional<int> balance =
        semicolon == std::string_view::npos ? std::nullopt : protocol::readInt(s.substr(0, semicolon));

    // The booked value is shown without its sign, so its negative end stops one short of the
    // 32-bit minimum, which has no positive counterpart.
    const std::size_t tSemicolon = t.find(';');
    const std::string_view bookedText = tSemicolon == std::string_view::npos ? t : t.substr(tSemicolon + 1);
    constexpr int kMax = std::numeric_limits<int>::max();
    // For "SUCCESS=250;x=-30", the balance text is "250" and the booked text is "-30", which is
    // stored as 30.
    const std::optional<int> booked = protocol::readInt(bookedText, {-kMax, kMax});

    r.newBalance = balance.value_or(-1);
    r.booked = booked ? std::abs(*booked) : -1;
    r.valuesRead = balance && booked;
}

} // namespace

int replyCode(std::string_view reply)
{
    // find_first_of gives npos when there is no line break, so min keeps the whole reply. For
    // "ERROR=4501\r\n..." the code is 4501, and text without '=' gives 0.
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
    // Only a non-success reads a code; its values keep -1 and valuesRead stays false.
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
