#pragma once

#include "SettingsFile.h"

#include <Scrambler.h>

#include <string_view>

namespace terminal {

// The receipt options of the [Receipt] section. Each is stored scrambled, Scramble("1") or
// Scramble("0"), and is on only when it unscrambles to "1": a plain "1" switches nothing on.
struct ReceiptFlags {
    bool VAT = false;
    bool Ticketlogo = false;
    bool ShowAmount = true; // an absent ShowAmount counts as on
};

inline constexpr std::string_view kReceiptSection = "Receipt";

ReceiptFlags readReceiptFlags(const SettingsFile &file, const protocol::Scrambler &scrambler);
// `key` is one of "VAT", "Ticketlogo", "ShowAmount".
WriteResult writeReceiptFlag(SettingsFile &file, const protocol::Scrambler &scrambler, std::string_view key, bool on);

} // namespace terminal
