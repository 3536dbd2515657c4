#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace projects {

// The projects whose rules run after a card has been shown and after a booking (ApplyProjectRules).
// One row per project; a project without a row has none of these rules.
struct ProjectRule {
    std::string_view projectCode;
    // At this organisation a card of an existing customer books "0" at once (automatic zero booking).
    int automaticZeroBookingOrganisation = 0;
    // At these organisations a card may book once a day.
    std::span<const int> oncePerDayOrganisations{};
    // Casino visits: points once per day part, the level, the greeting panel centred.
    bool casino = false;
    // The reply carries balances and credits the rules show (casino 021119: also without a customer).
    bool creditShownWithoutCustomer = false;
    // 48 hours between two transactions of a card.
    bool fortyEightHours = false;
};

const ProjectRule &projectRule(std::string_view projectCode);

// The project codes of the table, for the project index.
std::vector<std::string_view> projectRuleCodes();

} // namespace projects
