#pragma once

#include <BarcodeHelper.h>

#include <optional>
#include <string>
#include <string_view>

namespace transactions::cards {

// A scanned voucher code decodes (BarcodeHelper) to twelve hexadecimal characters: the voucher
// number in the first ten, "56" in the last two.
inline constexpr std::string_view kVoucherMark = "56";

// The voucher number of a scanned code; nothing when the code is no voucher (its check fails,
// the mark is missing or the first ten characters are not a decimal number).
std::optional<long long> voucherNumber(const terminal::BarcodeHelper &codec, std::string_view code);

// IsVoucherCode: true when the scanned code is a voucher code.
inline bool IsVoucherCode(const terminal::BarcodeHelper &codec, std::string_view code)
{
    return voucherNumber(codec, code).has_value();
}

// The 14-character code of a voucher number, the inverse of the voucher decode with the given
// second key digit `d` (0..15). For demo data, tests and fuzz seeds; the service prints the real ones.
std::string voucherCodeFor(const terminal::BarcodeHelper::KeyTable &voucherKey, long long number, int d = 7);
// The same for any twelve hexadecimal characters (upper case).
std::string voucherCodeForText(const terminal::BarcodeHelper::KeyTable &voucherKey, std::string_view twelveHex,
                               int d = 7);

} // namespace transactions::cards
