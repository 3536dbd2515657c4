#include "ChipProjectRules.h"

#include <array>
#include <utility>

namespace devices {
namespace {

ChipProjectRule foreignNumbers()
{
    ChipProjectRule r;
    r.foreignCardNumbers = true;
    return r;
}

ChipProjectRule legacyLayout()
{
    ChipProjectRule r;
    r.legacyLayout = true;
    return r;
}

ChipProjectRule barcodeCardsOnly()
{
    ChipProjectRule r;
    r.invalidUpTo = 100000;
    return r;
}

ChipProjectRule remapped()
{
    ChipProjectRule r;
    r.remapFrom = 100001;
    r.remapTo = 101000;
    r.remapBy = 90000;
    return r;
}

ChipProjectRule balanceOnChip()
{
    ChipProjectRule r;
    r.balanceOnChip = true;
    return r;
}

ChipProjectRule conversion()
{
    ChipProjectRule r;
    r.conversionOrganisation = 24;
    return r;
}

const std::array<std::pair<std::string_view, ChipProjectRule>, 6> kRules{{
    {"900405", foreignNumbers()},
    {"080202", legacyLayout()},
    {"900406", barcodeCardsOnly()},
    {"880428", remapped()},
    {"090130", balanceOnChip()},
    {"060130", conversion()},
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

} // namespace devices
