#pragma once

#include "Scrambler.h"
#include "Stamps.h"

#include <string>
#include <string_view>
#include <vector>

namespace protocol {

inline constexpr std::string_view kNoCardCode = "0000000000";

// Date stamp, time stamp, each field scrambled on its own, then TokenChecksum of all that.
std::string datedToken(const Scrambler &scrambler, const Timestamp &now, const std::vector<std::string> &fields);

// Scramble(block) followed by TokenChecksum of the scrambled text.
std::string sealedBlock(const Scrambler &scrambler, std::string_view block);

// The block with BlockChecksum inserted after its tenth character.
std::string blockWithChecksum(std::string_view block);

// Settings call: "yyyymmddhhnnss" + Scramble(block with checksum).
std::string settingsStampedBlock(const Scrambler &scrambler, const Timestamp &now, std::string_view block);

// Booking calls: Scramble("yymmddhhnnss" + block with checksum).
std::string bookingStampedBlock(const Scrambler &scrambler, const Timestamp &now, std::string_view block);

// Scramble(block), no checksum.
std::string bareBlock(const Scrambler &scrambler, std::string_view block);

// The card code as the card service receives it; the trimming depends on the terminal's
// own project code, not on the project of the lookup.
std::string trimCardCodeForProject(std::string_view terminalProjectCode, std::string_view cardCode);

// The projects whose card codes are trimmed (for the project index).
std::vector<std::string_view> cardCodeTrimmingCodes();

// Dated token of the card service.
std::string cardLookupToken(const Scrambler &scrambler, const Timestamp &now, std::string_view terminalProjectCode,
                            std::string_view lookupProjectCode, std::string_view cardNumber,
                            std::string_view cardCode);

} // namespace protocol
