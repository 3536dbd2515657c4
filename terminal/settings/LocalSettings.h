#pragma once

#include "SettingsFile.h"
#include "TerminalSettings.h"

#include <Scrambler.h>

namespace terminal {

// Reads the station's keys of Settings/Settings.ini into the record (both readings of the file).
// The language, reward points and the two codes are taken only when the project code key is
// present; with `reapply` the language is left as it is.
void readLocalSettings(const SettingsFile &file, const protocol::Scrambler &scrambler, TerminalSettings &settings,
                       bool reapply);

// Names of the keys that hold the two codes.
inline constexpr std::string_view kProjectCodeKey = "ProjectCode";
inline constexpr std::string_view kTerminalCodeKey = "TerminalCode";
// Their lengths: a station whose codes differ does not start.
inline constexpr std::size_t kProjectCodeLength = 6;
inline constexpr std::size_t kTerminalCodeLength = 9;

} // namespace terminal
