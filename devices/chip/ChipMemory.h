#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

using ChipBytes = std::vector<std::uint8_t>;

// Byte addresses of the chip's memory layout.
namespace chipaddress {
inline constexpr std::size_t kLegacyCardNumber = 33; // 33-35, one project's older cards
inline constexpr std::size_t kForeignCardNumber = 37; // 37-39, value / 10
inline constexpr std::size_t kBlockStart = 39;        // 00, then the balance block
inline constexpr std::size_t kMarker = 40;
inline constexpr std::size_t kCardNumber = 41;        // 41-43 BCD
inline constexpr std::size_t kBalanceAfter = 44;      // 44-46
inline constexpr std::size_t kBalanceBefore = 47;     // 47-49
inline constexpr std::size_t kProject = 50;           // 50-52 BCD
inline constexpr std::size_t kBalanceRepeated = 53;   // 53-55
inline constexpr std::size_t kAmount = 56;            // 56-57
inline constexpr std::size_t kExpiry = 58;            // 58-60: day, month, year - 2000
inline constexpr std::size_t kReadLength = 61;        // bytes 0-60
} // namespace chipaddress

inline constexpr std::uint8_t kMarkerAdd = 0xED;
inline constexpr std::uint8_t kMarkerSubtract = 0xEE;

// A chip's memory as the card-inserted sequence reads it (bytes 0-60).
struct ChipMemory {
    ChipBytes bytes;
    std::uint8_t marker = 0;
    long long cardNumber = 0;     // BCD digits; 0 when the bytes are not decimal digits
    long long balanceAfter = 0;   // FF FF FF counts as 0
    long long balanceBefore = 0;
    long long balanceRepeated = 0;
    long long amount = 0;         // FF FF counts as 0
    long long projectNumber = 0;  // BCD digits; 0 when not decimal
    std::string projectCode;      // the six digits, "" when not decimal
    bool consistent = false;      // before - after (either way) equals the amount
    // Nothing when the bytes are no valid date (a new card); 29 February reads as 1 March.
    std::optional<std::chrono::year_month_day> expiry;
    // Bytes 37-39 / 10; nothing for FF FF FF.
    std::optional<long long> foreignCardNumber;
    long long legacyCardNumber = 0;   // bytes 33-35, binary
    long long legacyBalance = 0;      // bytes 40-43, binary

    long long balance() const { return balanceAfter; }
};

// Hexadecimal text (blanks allowed, any letter case) to bytes; nothing when it is not hex.
std::optional<ChipBytes> bytesFromHex(std::string_view hex);
// Upper-case hexadecimal, two digits per byte.
std::string hexFromBytes(const ChipBytes &bytes);

// The response to "read bytes 0-60": the data followed by 90 00. Nothing when it is not hex,
// not successful or too short.
std::optional<ChipMemory> parseChipMemory(std::string_view responseHex);

// The day as the chip counts it: 29 February is 1 March.
std::chrono::year_month_day chipDay(std::chrono::year_month_day day);

// Membership arithmetic of a card with a fee.
struct Membership {
    bool newCard = false;   // no valid expiry date on the chip
    bool expired = false;   // today is after the expiry date
    // One year on from the later of the expiry and today; today for a new card.
    std::chrono::year_month_day renewalDate;
};
Membership membershipOf(const std::optional<std::chrono::year_month_day> &expiry, std::chrono::year_month_day today);

// The date a new card is activated until: today one year on.
std::chrono::year_month_day activationDate(std::chrono::year_month_day today);

// "dd-mm-yyyy".
std::string chipDateText(std::chrono::year_month_day day);

} // namespace devices
