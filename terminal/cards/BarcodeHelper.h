#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {
struct DeploymentConfig;
}

namespace terminal {

// What decoding a card barcode yields: two six-digit texts.
struct DecryptResult {
    std::string projectCode;
    std::string cardNumber;

    bool operator==(const DecryptResult &) const = default;
};

// The codec of the 14-digit scrambled card barcode and of the 14-character voucher code. The two
// key tables come from the deployment (Settings/Deployment.ini [Barcode]); everything that prints
// or checks these codes uses the same tables.
//
// Card code d1..d14: A = d13, B = d14; for i = 1..12 each digit is first taken back by
// T[i + A + B], then by T[i + A] (modulo 10). The twelve results are the card number (first six)
// and the project code (last six). Encoding is the exact inverse with A and B chosen in 0..8.
class BarcodeHelper {
public:
    static constexpr std::size_t kKeyLength = 30;
    static constexpr std::size_t kCodeLength = 14;
    using KeyTable = std::array<int, kKeyLength>; // entry k - 1 holds T[k]

    BarcodeHelper(const KeyTable &cardKey, const KeyTable &voucherKey);
    static BarcodeHelper fromDeployment(const protocol::DeploymentConfig &config);

    // Nothing unless the code is exactly 14 decimal digits.
    std::optional<DecryptResult> decode(std::string_view code) const;
    // True when the decoded project equals projectCode and the decoded card number is above 0;
    // false on any error.
    bool check(std::string_view code, std::string_view projectCode) const;
    // The card number zero-filled to 6 and the six-digit project code, scrambled with random A and
    // B in 0..8. Nothing when the card number has more than six digits or is not a number, or the
    // project code is not six digits.
    std::optional<std::string> encode(std::string_view cardNumber, std::string_view projectCode) const;
    // The same with given A and B (0..9).
    std::optional<std::string> encode(std::string_view cardNumber, std::string_view projectCode, int a, int b) const;

    // 14 hexadecimal characters -> 12 upper-case hexadecimal characters; empty when the input is
    // not 14 hexadecimal characters or its check (XOR of the twelve results equals C) fails.
    std::string decodeVoucher(std::string_view code) const;

private:
    KeyTable m_cardKey;
    KeyTable m_voucherKey;
};

// True for exactly 14 characters, each 0..9.
bool isFourteenDigitCode(std::string_view code);

} // namespace terminal
