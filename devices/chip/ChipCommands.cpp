/*
 * Builds the reader's pseudo-commands as upper-case hex text and reads its responses back. Each
 * command is a fixed header, then one-byte address and length fields, then the payload bytes
 * turned into text by hexFromBytes. Responses are normalised (blanks removed, upper case) before
 * any status check. Trace text hides the security code. The renewal helpers turn card values into
 * a booking record, then into either a write command or a fit check.
 */
#include "ChipCommands.h"

#include "ChipBookingRecord.h"

#include <algorithm>
#include <cctype>

namespace devices {
namespace {

constexpr int kYearBase = 2000;
constexpr std::size_t kCodeDigits = 6;

// Keeps only the low byte, so a length of 61 gives "3D".
std::string byteHex(std::size_t value)
{
    return hexFromBytes({std::uint8_t(value & 0xFF)});
}

} // namespace

std::string presentCodeCommand(std::string_view code)
{
    return std::string(kPresentCode) + std::string(code);
}

std::string writeExpiryCommand(std::chrono::year_month_day d)
{
    // Day, month and year minus 2000 are one byte each, so 7 March 2025 appends "070319".
    return std::string(kWriteExpiry)
        + hexFromBytes({std::uint8_t(unsigned(d.day())), std::uint8_t(unsigned(d.month())),
                        std::uint8_t(int(d.year()) - kYearBase)});
}

std::string readCommand(std::size_t address, std::size_t length)
{
    // readCommand(0, 61) gives "FFB000003D", the same text as kReadMemory.
    return "FFB000" + byteHex(address) + byteHex(length);
}

std::string writeCommand(std::size_t address, const ChipBytes &bytes)
{
    return "FFD600" + byteHex(address) + byteHex(bytes.size()) + hexFromBytes(bytes);
}

std::string normalisedResponse(std::string_view response)
{
    std::string out;
    // Each character is read as unsigned char so isspace and toupper never get a negative value.
    for (unsigned char c : response)
        if (!std::isspace(c))
            out += char(std::toupper(c));
    return out;
}

std::string tracedCommand(std::string_view command)
{
    const std::string normal = normalisedResponse(command);
    // Everything after the header becomes asterisks, at least kCodeDigits of them, so
    // "FF20000003123456" and a header with no code both trace as the header plus "******".
    if (normal.starts_with(kPresentCode))
        return std::string(kPresentCode) + std::string(std::max(normal.size() - kPresentCode.size(), kCodeDigits), '*');
    return normal;
}

bool succeeded(std::string_view response)
{
    return normalisedResponse(response).ends_with(kStatusSuccess);
}

bool codeAccepted(std::string_view response)
{
    std::string r = normalisedResponse(response);
    // Dropping every '0' turns "9000" into "9". "63C2" keeps other digits and fails.
    std::erase(r, '0');
    return r == "9";
}

namespace {

// A card with a fee carries no tail, so the record ends with the amount.
ChipBookingValues renewalValues(long long cardNumber, long long chipBalance, long long fee,
                                const std::string &projectCode)
{
    // The fee is also passed as chipBalance less the fee. The last value is the fee, or 1 when the
    // fee is 0 or less.
    return {false, cardNumber, chipBalance, chipBalance - fee, projectCode, fee, false, int(fee > 0 ? fee : 1)};
}

} // namespace

std::string renewalBlockCommand(long long cardNumber, long long chipBalance, long long fee,
                                const std::string &projectCode)
{
    // Uses the same values as renewalFits, so the fit check and the written block always agree.
    return chipWriteCommand(chipBookingRecord(renewalValues(cardNumber, chipBalance, fee, projectCode)));
}

bool renewalFits(long long cardNumber, long long chipBalance, long long fee, const std::string &projectCode)
{
    return chipBookingFits(renewalValues(cardNumber, chipBalance, fee, projectCode));
}

} // namespace devices
