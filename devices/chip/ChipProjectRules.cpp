/*
 * Looks up how a project's chip cards must be read, from one fixed table, and applies that rule to
 * decoded memory to get the card number and balance a terminal sees. chipCardOf tries foreign
 * numbering first, then the legacy layout, then the number remapping.
 */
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
    // A project not in the table gets this rule, with every option off.
    static const ChipProjectRule kNone;
    for (const auto &[project, rule] : kRules)
        if (project == projectCode)
            return rule;
    return kNone;
}

ChipCard chipCardOf(const ChipMemory &m, std::string_view terminalProject)
{
    constexpr long long kLegacyNumberLimit = 5000;
    constexpr std::uint8_t kMarkerLegacy = 0xDD;
    const ChipProjectRule &rule = chipProjectRule(terminalProject);
    // Returns number bytes 37-39 divided by 10, with balance 0.
    if (rule.foreignCardNumbers && m.projectCode != terminalProject)
        return {m.foreignCardNumber.value_or(0), 0, true, false};
    const bool blockWritten = m.marker == kMarkerSubtract || m.marker == kMarkerAdd || m.marker == kMarkerLegacy;
    // Only when the balance block carries none of the three markers and the legacy number is 1 to
    // 4999.
    if (rule.legacyLayout && !blockWritten && m.legacyCardNumber > 0 && m.legacyCardNumber < kLegacyNumberLimit)
        return {m.legacyCardNumber, m.legacyBalance, false, true};
    long long number = m.cardNumber;
    // With the range 100001-101000 lowered by 90000, card 100500 reads as 10500.
    if (rule.remapBy > 0 && number >= rule.remapFrom && number <= rule.remapTo)
        number -= rule.remapBy;
    // A project field that is not decimal digits makes the number 0 (unknown), even after
    // remapping.
    if (m.projectNumber == 0)
        number = 0;
    return {number, m.balanceAfter, false, false};
}

std::vector<std::string_view> chipProjectRuleCodes()
{
    return projects::projectCodesOf(kRules, [](const auto &row) { return row.first; });
}

} // namespace devices
