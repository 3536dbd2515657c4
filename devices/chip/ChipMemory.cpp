/*
 * Converts between hex text and bytes, and decodes the 61-byte memory read into ChipMemory using
 * the chipaddress offsets. Balances and amounts are big-endian binary, card and project numbers
 * are packed decimal digits, and the expiry is day, month and year-offset bytes. The date helpers
 * all go through chipDay, so reading an expiry, the membership arithmetic and the activation date
 * each treat 29 February as 1 March.
 */
#include "ChipMemory.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace devices {
namespace {

using namespace std::chrono;
namespace a = chipaddress;

constexpr std::uint8_t kEmptyByte = 0xFF;
constexpr int kYearBase = 2000;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A big-endian binary number of `count` bytes; `emptyIsZero`: all FF reads as 0.
long long binary(const ChipBytes &b, std::size_t at, std::size_t count, bool emptyIsZero)
{
    bool allEmpty = true;
    long long value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Big-endian: bytes 00 01 2C give 300.
        value = value * 256 + b[at + i];
        allEmpty = allEmpty && b[at + i] == kEmptyByte;
    }
    // Only a field whose bytes are all FF reads as 0, and only when emptyIsZero; otherwise FF FF
    // FF gives 16777215.
    return emptyIsZero && allEmpty ? 0 : value;
}

// The bytes' hexadecimal digits read as a decimal number; nothing when one is not a digit.
std::optional<long long> packedDecimal(const ChipBytes &b, std::size_t at, std::size_t count)
{
    long long value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int high = b[at + i] >> 4;
        const int low = b[at + i] & 0x0F;
        if (high > 9 || low > 9)
            return std::nullopt;
        // Two digits per byte, so 12 34 56 gives 123456. A nibble above 9, as in FF, gives
        // nothing.
        value = value * 100 + high * 10 + low;
    }
    return value;
}

std::optional<year_month_day> expiryOf(const ChipBytes &b)
{
    const unsigned dayByte = b[a::kExpiry];
    const unsigned monthByte = b[a::kExpiry + 1];
    const int yearByte = b[a::kExpiry + 2];
    // Any other impossible bytes, such as FF FF FF, fail the ok() check below.
    if (yearByte == 0) // no year: no date
        return std::nullopt;
    const year_month_day date{year{kYearBase + yearByte}, month{monthByte}, day{dayByte}};
    // 29 February counts as 1 March, in leap years too.
    if (monthByte == 2 && dayByte == 29)
        return chipDay(date);
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<ChipBytes> bytesFromHex(std::string_view hex)
{
    ChipBytes bytes;
    int high = -1;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        const int v = hexValue(c);
        if (v < 0)
            return std::nullopt;
        // high holds the first digit of the byte being built, or -1 when there is none. Blanks may
        // split a byte, so "9 0" gives 0x90.
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(std::uint8_t(high * 16 + v));
            high = -1;
        }
    }
    // An odd count of digits leaves a half byte, and the text is rejected.
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

std::string hexFromBytes(const ChipBytes &bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::optional<ChipMemory> parseChipMemory(std::string_view responseHex)
{
    std::optional<ChipBytes> bytes = bytesFromHex(responseHex);
    // Needs 61 data bytes plus the two status bytes. A longer response is accepted and its extra
    // bytes are kept.
    if (!bytes || bytes->size() < a::kReadLength + 2)
        return std::nullopt;
    if ((*bytes)[bytes->size() - 2] != 0x90 || (*bytes)[bytes->size() - 1] != 0x00)
        return std::nullopt;
    // The status bytes are dropped, so m.bytes holds the data only.
    bytes->resize(bytes->size() - 2);

    ChipMemory m;
    const ChipBytes &b = *bytes;
    m.marker = b[a::kMarker];
    m.cardNumber = packedDecimal(b, a::kCardNumber, 3).value_or(0);
    m.balanceAfter = binary(b, a::kBalanceAfter, 3, true);
    m.balanceBefore = binary(b, a::kBalanceBefore, 3, true);
    m.balanceRepeated = binary(b, a::kBalanceRepeated, 3, true);
    m.amount = binary(b, a::kAmount, 2, true);
    if (const auto project = packedDecimal(b, a::kProject, 3)) {
        m.projectNumber = *project;
        char text[8];
        // Zero-padded to six digits: project 80202 gives "080202".
        std::snprintf(text, sizeof text, "%06lld", *project);
        m.projectCode = text;
    }
    // Before 500, after 450 and amount 50 is consistent, as is the reverse; the direction is not
    // checked.
    m.consistent = std::llabs(m.balanceBefore - m.balanceAfter) == m.amount;
    m.expiry = expiryOf(b);
    if (binary(b, a::kForeignCardNumber, 3, false) != 0xFFFFFF)
        m.foreignCardNumber = binary(b, a::kForeignCardNumber, 3, false) / 10;
    m.legacyCardNumber = binary(b, a::kLegacyCardNumber, 3, false);
    // Bytes 40-43 are read as one binary number, marker byte included.
    m.legacyBalance = binary(b, a::kMarker, 4, false);
    m.bytes = std::move(*bytes);
    return m;
}

year_month_day chipDay(year_month_day d)
{
    if (d.month() == February && d.day() == day{29})
        return year_month_day{d.year(), March, day{1}};
    return d;
}

Membership membershipOf(const std::optional<year_month_day> &expiry, year_month_day today)
{
    Membership m;
    // A today of 29 February compares and renews as 1 March, just like an expiry read from the
    // chip.
    today = chipDay(today);
    m.renewalDate = today;
    if (!expiry) {
        m.newCard = true;
        return m;
    }
    // On the expiry day itself the card is not yet expired.
    m.expired = sys_days{today} > sys_days{*expiry};
    // One year on from the later of the old expiry and today: a card that lapsed long ago is
    // renewed into the future, so that it is due (and charged) once.
    m.renewalDate = activationDate(m.expired ? today : *expiry);
    // An expiry of 30 June 2024 with today 10 January 2025 renews to 10 January 2026. An expiry of
    // 30 June 2025 renews to 30 June 2026.
    return m;
}

year_month_day activationDate(year_month_day today)
{
    today = chipDay(today);
    // After chipDay the day is never 29 February, so adding a year always gives a valid date: 29
    // February 2024 becomes 1 March 2025.
    return year_month_day{today.year() + years{1}, today.month(), today.day()};
}

std::string chipDateText(year_month_day d)
{
    char text[16];
    // 7 March 2025 gives "07-03-2025".
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", unsigned(d.day()), unsigned(d.month()), int(d.year()));
    return text;
}

} // namespace devices
