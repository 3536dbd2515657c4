#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace terminal {

// Maximum lengths of the holder's fields, as the customer service stores them. The panel's editors
// take them as their limits; the save refuses a longer text (the notes have no editor limit).
inline constexpr auto kCustomerFieldLimits = std::to_array<std::pair<std::string_view, int>>({
    {"edtSirName", 50},  {"edtFirstLetters", 15}, {"edtNameAdd", 15},     {"edtFirstName", 25},
    {"edtStreet", 75},   {"edtStreetNbr", 10},    {"edtStreetNbrAdd", 10}, {"edtPostcode", 10},
    {"edtCity", 50},     {"edtPhone", 16},        {"edtMobile", 16},       {"edtEmailAddress", 75},
    {"edtReference", 25}, {"edtId", 50},          {"memoInfo", 200},
});

inline constexpr int kExtraFieldLimit = 50;

// The limit of a field by its objectName; 0 for a field without one.
constexpr int customerFieldLimit(std::string_view name)
{
    for (const auto &[field, limit] : kCustomerFieldLimits)
        if (field == name)
            return limit;
    return name.starts_with("edtExtra") ? kExtraFieldLimit : 0;
}

} // namespace terminal
