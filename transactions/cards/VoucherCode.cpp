/*
 * Turns scanned voucher codes into voucher numbers and builds codes from numbers. Decoding is left
 * to BarcodeHelper, and its result is accepted only when it has exactly twelve characters, the
 * mark in the last two and decimal digits in the first ten. The encoder works on the twelve
 * hexadecimal characters directly.
 */
#include "VoucherCode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace transactions::cards {
namespace {

constexpr std::size_t kNumberDigits = 10;
constexpr std::size_t kDecodedLength = 12;

} // namespace

std::optional<long long> voucherNumber(const terminal::BarcodeHelper &codec, std::string_view code)
{
    const std::string decoded = codec.decodeVoucher(code);
    if (decoded.size() != kDecodedLength || std::string_view(decoded).substr(kNumberDigits) != kVoucherMark)
        return std::nullopt;
    const std::string_view digits = std::string_view(decoded).substr(0, kNumberDigits);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Ten decimal digits are at most 9,999,999,999, well within long long, so stoll cannot
    // overflow here.
    return std::stoll(std::string(digits));
}

std::string voucherCodeFor(const terminal::BarcodeHelper::KeyTable &key, long long number, int d)
{
    char plain[16];
    // Numbers longer than ten digits keep only their last ten, so 12345678901 becomes 2345678901.
    // Shorter ones are zero-padded to ten digits.
    std::snprintf(plain, sizeof plain, "%010lld", number % 10'000'000'000LL);
    return voucherCodeForText(key, std::string(plain) + std::string(kVoucherMark), d);
}

std::string voucherCodeForText(const terminal::BarcodeHelper::KeyTable &key, std::string_view text, int d)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (text.size() != kDecodedLength)
        return {};
    int y[kDecodedLength];
    int c = 0;
    for (std::size_t i = 0; i < kDecodedLength; ++i) {
        // strchr also finds the terminating NUL, hence the second test. Lower-case letters are not
        // in the table and give an empty code.
        const char *at = std::strchr(kHex, text[i]);
        if (!at || text[i] == '\0')
            return {};
        y[i] = int(at - kHex);
        c ^= y[i];
    }
    d &= 15;
    std::string code(terminal::BarcodeHelper::kCodeLength, '0');
    for (std::size_t i = 1; i <= kDecodedLength; ++i)
        code[i - 1] = kHex[(y[i - 1] + key[i + std::size_t(d) - 1] + key[i + std::size_t(c) - 1]) % 16];
    code[12] = kHex[c];
    code[13] = kHex[d];
    return code;
}

} // namespace transactions::cards
