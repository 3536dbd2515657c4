#pragma once

#include "Stamps.h"

#include <string>
#include <string_view>

namespace central {

// The service stores days as "yyyy-mm-dd" (they compare as text) and moments as
// "yyyy-mm-dd hh:nn:ss"; the terminal reads days as "dd-mm-yyyy".
std::string isoDate(const protocol::Timestamp &t);
std::string isoDateTime(const protocol::Timestamp &t);
// The day `days` after (or before, when negative) an ISO day; empty for a text that is no day.
std::string addDays(std::string_view isoDay, int days);
// "yyyy-mm-dd" as "dd-mm-yyyy"; empty for anything else.
std::string dayMonthYear(std::string_view isoDay);

} // namespace central
