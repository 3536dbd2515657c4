/*
 * Builds the hexadecimal booking record for the chip and the update command that writes it, and
 * normalises reader responses so they can be compared with status texts.
 */
#include "ChipBookingRecord.h"

#include <Stamps.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace transactions {

std::string hexDigits(long long value, std::size_t width)
{
    char buffer[16];
    // The value goes through uint32, so a negative value prints in two's complement, -1 giving
    // FFFFFFFF, before it is zero-filled.
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return protocol::zeroFill(std::string_view(buffer), width);
}

std::string chipBookingRecord(const ChipBookingValues &v)
{
    const std::string newBalance = hexDigits(v.newBalance, 6);
    std::string record = v.add ? "ED" : "EE";
    record += protocol::zeroFill(v.cardNumber, 6);
    record += newBalance;
    record += hexDigits(v.oldBalance, 6);
    record += protocol::zeroFill(v.projectCode, 6);
    record += newBalance;
    // Only the last four of the value's six digits are kept, so 300 becomes 00012C and then 012C.
    record += hexDigits(v.value, 6).substr(2);
    // When the card is not a gift card and its contribution is nonzero, no trailer is added.
    if (v.giftCard)
        record += "FF910000";
    else if (v.contribution == 0)
        record += "FF000000";
    return record;
}

std::string chipWriteCommand(std::string_view record)
{
    // Without a trailer the record has 36 hex characters, so 18 + 1 = 19 is sent as "13". A
    // trailer makes 44 characters, so 23 is sent as "17".
    const std::size_t bytes = record.size() / 2 + 1;
    return std::string(kUpdateBinary) + std::string(kBalanceBlockAddress) + hexDigits(static_cast<long long>(bytes), 2)
        + "00" + std::string(record);
}

std::string normalisedResponse(std::string_view response)
{
    std::string out;
    for (unsigned char c : response)
        if (!std::isspace(c))
            out += char(std::toupper(c));
    return out;
}

} // namespace transactions
