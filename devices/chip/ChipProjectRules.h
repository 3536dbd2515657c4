#pragma once

#include "ChipMemory.h"

#include <string_view>
#include <vector>

namespace devices {

// The projects whose chip cards are read differently. One table; every other project reads the
// layout as it is.
struct ChipProjectRule {
    // Cards of other projects carry this terminal's card number / 10 in bytes 37-39.
    bool foreignCardNumbers = false;
    // Older cards carry the card number in bytes 33-35 and the balance in bytes 40-43.
    bool legacyLayout = false;
    // Card numbers up to this one are not valid on a chip terminal (0: none).
    long long invalidUpTo = 0;
    // Card numbers from `remapFrom` to `remapTo` are looked up `remapBy` lower.
    long long remapFrom = 0;
    long long remapTo = 0;
    long long remapBy = 0;
    // The balance lives on the chip whatever the settings say.
    bool balanceOnChip = false;
    // An unreadable chip may be converted by hand on this organisation's terminals (Dutch only).
    int conversionOrganisation = -1;
};

const ChipProjectRule &chipProjectRule(std::string_view projectCode);

// The card a chip holds as a terminal of `terminalProject` reads it: its number (0: unknown) and
// the balance the chip carries for it.
struct ChipCard {
    long long number = 0;
    long long balance = 0;
    bool foreign = false; // another project's card, read by its number for this project (balance 0)
    bool legacy = false;  // an older card: number in bytes 33-35, balance in bytes 40-43
};
ChipCard chipCardOf(const ChipMemory &memory, std::string_view terminalProject);

// The project codes this table names (for the project index).
std::vector<std::string_view> chipProjectRuleCodes();

} // namespace devices
