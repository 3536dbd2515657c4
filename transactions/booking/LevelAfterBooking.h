#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace transactions {

// What ShowLevelAfterBooking shows: the level percentage reached, as text, and where.
struct LevelText {
    enum class Target { CardHeader, Header }; // lblCardHeader or lblHeader
    Target target = Target::CardHeader;
    QString text; // "Ostvareni: 10%"
};

struct LevelInputs {
    long long newBalance = 0;
    long long totalSpent = 0;
    int organisation = 0;
    int customerPercentage = 0; // the customer's own reward percentage
};

// The level of the project's tier table; nothing for projects without one.
std::optional<LevelText> ShowLevelAfterBooking(std::string_view projectCode, const LevelInputs &inputs);

// The project codes this table names (for the project index).
std::vector<std::string_view> levelAfterBookingCodes();

} // namespace transactions
