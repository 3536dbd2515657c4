#pragma once

#include "Stamps.h"

#include <functional>
#include <string>
#include <string_view>

namespace protocol {

// Renders the moment at the start of a trace line.
using TimestampFormatter = std::function<std::string(const Timestamp &)>;

// Sets the trace file (debug.txt in the program folder) and the trace switch, once at start-up.
// Without a formatter the moment is written as "dd-mm-yyyy hh:nn:ss".
void configureTrace(std::string path, bool enabled, TimestampFormatter formatter = {});
bool traceEnabled();

// Appends "<date time> <text>" as one line when the trace switch is on; the file is owner-only
// (0600). Never throws.
// Callers never pass secrets (passwords, keys, scrambler constants, proxy credentials).
void Trace(std::string_view text) noexcept;

} // namespace protocol
