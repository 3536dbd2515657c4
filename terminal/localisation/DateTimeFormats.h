#pragma once

#include <Stamps.h>

#include <string>

namespace terminal {

// The terminal's own date and time formats, the same in every language: short date "d-m-yyyy",
// times "hh:nn".
//
// A moment in the short date and long time formats, as the trace file writes it:
// "5-3-2024 09:05".
std::string shortDateLongTime(const protocol::Timestamp &moment);

} // namespace terminal
