/*
 * Keeps each project's rules in a constant table and finds a row by a linear scan of project
 * codes. The first matching row wins, and an unknown code gets a default row with every rule off.
 */
#include "ProjectRuleTable.h"

#include <ProjectCodeList.h>

#include <array>

namespace projects {
namespace {

// This has static storage because the 141103 row's span points into it.
constexpr std::array kOncePerDayOrganisations{90, 96};

constexpr std::array kRules{
    ProjectRule{.projectCode = "021119", .casino = true, .creditShownWithoutCustomer = true},
    ProjectRule{.projectCode = "021120", .casino = true},
    ProjectRule{.projectCode = "102029", .fortyEightHours = true},
    ProjectRule{.projectCode = "141103", .oncePerDayOrganisations = kOncePerDayOrganisations},
    ProjectRule{.projectCode = "650121", .automaticZeroBookingOrganisation = 1},
};

constexpr ProjectRule kNoRule{};

} // namespace

const ProjectRule &projectRule(std::string_view projectCode)
{
    for (const ProjectRule &rule : kRules)
        if (rule.projectCode == projectCode)
            return rule;
    return kNoRule;
}

std::vector<std::string_view> projectRuleCodes()
{
    return projectCodesOf(kRules, &ProjectRule::projectCode);
}

} // namespace projects
