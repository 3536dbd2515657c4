#pragma once

#include "Records.h"
#include "Scrambler.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// Reply lines of the card service: every card key, the parent account when there is one, and
// the holder's keys when a customer is linked (only the category for an anonymous customer).
// Values are scrambled except CARDYEARVISITS, BLACKLIST and CUSTOMERCATEGORYID.
std::vector<std::string> cardReplyLines(const CardView &view, const protocol::Scrambler &scrambler);

// Reply lines of the settings service: "version=<n>" first, then the project's keys in their
// stored order. `event` is scrambled, and so is every item of the lists custextra1..8 (items
// separated by "</e>"). A language chosen at the terminal (its posted LanguageId) wins over the
// project's.
std::vector<std::string> settingsReplyLines(int version, const std::vector<Setting> &settings,
                                            std::optional<int> postedLanguageId,
                                            const protocol::Scrambler &scrambler);

} // namespace central
