/*
 * Builds the hexadecimal text of a booking's balance block, checks that a booking's values fit its
 * fields, and wraps a record in the chip write command. Values should pass chipBookingFits before
 * chipBookingRecord, since hexDigits only pads and never cuts an oversized value.
 */
#include "ChipBookingRecord.h"

#include <Stamps.h>

#include <cstdint>
#include <cstdio>

namespace devices {

std::string hexDigits(long long value, std::size_t width)
{
    char buffer[16];
    // Narrowing to 32 bits first makes a negative value its two's complement, so -1 gives
    // "FFFFFFFF".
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
    // Six digits less the first two leave the 2-byte value: 300 gives "00012C", then "012C".
    record += hexDigits(v.value, 6).substr(2);
    // Only gift cards and cards without contribution get a tail.
    if (v.giftCard)
        record += "FF910000";
    else if (v.contribution == 0)
        record += "FF000000";
    return record;
}

bool chipBookingFits(const ChipBookingValues &v)
{
    constexpr long long kBalanceLimit = 0xFFFFFF; // all FF reads as 0
    constexpr long long kValueLimit = 0xFFFF;     // the same
    constexpr long long kSixDigits = 999999;
    const auto within = [](long long x, long long limit) { return x >= 0 && x <= limit; };
    // Each limit less one keeps out all FF, so a balance of 0xFFFFFF fails.
    return within(v.cardNumber, kSixDigits) && within(v.oldBalance, kBalanceLimit - 1)
        && within(v.newBalance, kBalanceLimit - 1) && within(v.value, kValueLimit - 1) && v.projectCode.size() <= 6;
}

std::string chipWriteCommand(std::string_view record)
{
    // Built as text: the record is hexadecimal text already, its length in bytes plus the 00.
    const std::size_t bytes = record.size() / 2 + 1;
    // A 40-digit record is 20 bytes plus the 00, so the length is "15".
    return "FFD600" + hexDigits(static_cast<long long>(chipaddress::kBlockStart), 2)
        + hexDigits(static_cast<long long>(bytes), 2) + "00" + std::string(record);
}

} // namespace devices
