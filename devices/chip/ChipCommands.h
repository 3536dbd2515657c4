#pragma once

#include "ChipMemory.h"

#include <chrono>
#include <string>
#include <string_view>

namespace devices {

// The memory-card pseudo-commands of PC/SC readers, as upper-case hexadecimal text.
inline constexpr std::string_view kReadMemory = "FFB000003D";     // bytes 0-60
inline constexpr std::string_view kReadMemoryTest = "FFB000003C"; // bytes 0-59 (reader test)
inline constexpr std::string_view kPresentCode = "FF20000003";    // followed by the 3-byte code
inline constexpr std::string_view kWriteExpiry = "FFD6003A03";    // followed by day, month, year - 2000
inline constexpr std::string_view kStatusSuccess = "9000";
inline constexpr std::string_view kStatusTwoTriesLeft = "63C2";
inline constexpr std::string_view kStatusOneTryLeft = "63C1";
inline constexpr std::string_view kStatusLocked = "6300";

std::string presentCodeCommand(std::string_view code);
std::string writeExpiryCommand(std::chrono::year_month_day day);
// Reads `length` bytes from `address` (the balance block before it is overwritten).
std::string readCommand(std::size_t address, std::size_t length);
// Writes `bytes` from `address` on.
std::string writeCommand(std::size_t address, const ChipBytes &bytes);

// The response (or command) as upper-case hexadecimal without blanks.
std::string normalisedResponse(std::string_view response);

// The command as the trace shows it: a security code is masked.
std::string tracedCommand(std::string_view command);

// The response as upper-case hex without blanks ends with 90 00.
bool succeeded(std::string_view response);
// The security code check of the card-inserted sequence and of Book's pre-check: the response
// read without its zeros is "9".
bool codeAccepted(std::string_view response);

// The renewal's balance block: marker EE, the chip balance less the fee after, the chip balance
// before, the card's project, the fee as amount.
std::string renewalBlockCommand(long long cardNumber, long long chipBalance, long long fee,
                                const std::string &projectCode);
// The renewal's values fit the chip's record.
bool renewalFits(long long cardNumber, long long chipBalance, long long fee, const std::string &projectCode);

} // namespace devices
