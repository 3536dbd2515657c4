#include "ChipProjectRules.h"

#include <ProjectCodeList.h>

#include <array>
#include <utility>

namespace devices {
namespace {

const std::array<std::pair<std::string_view, ChipProjectRule>, 6> kRules{{
    {"900405", {.foreignCardNumbers = true}},
    {"080202", {.legacyLayout = true}},
    {"900406", {.invalidUpTo = 100000}},
    {"880428", {.remapFrom = 100001, .remapTo = 101000, .remapBy = 90000}},
    {"090130", {.balanceOnChip = true}},
    {"060130", {.conversionOrganisation = 24}},
}};

} // namespace

const ChipProjectRule &chipProjectRule(std::string_view projectCode)
{
    static const ChipProjectRule kNone;
    for (const auto &[project, rule] : kRules)
        if (project == projectCode)
            return rule;
    return kNone;
}

std::vector<std::string_view> chipProjectRuleCodes()
{
    return projects::projectCodesOf(kRules, [](const auto &row) { return row.first; });
}

} // namespace devices
