#pragma once

#include "Stamps.h"

#include <optional>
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
// A day written by the terminal, "d-m-yyyy" (day first) or "m-d-yyyy" (month first; the
// customer search writes birth dates so), one or two digits for day and month, as "yyyy-mm-dd";
// nothing for anything that is no real day.
enum class DayOrder { DayFirst, MonthFirst };
std::optional<std::string> isoDayFrom(std::string_view text, DayOrder order);

} // namespace central
