#include "CardProjectRules.h"

#include <ProjectCodeList.h>

#include <array>

namespace terminal {
namespace {

constexpr std::array kRules = std::to_array<CardProjectRule>({
    {.project = "021119", .ignoreWhileRegistering = true, .readsYearVisits = true},
    {.project = "021120", .ignoreWhileRegistering = true, .readsYearVisits = true},
    {.project = "080202", .acceptsEveryProject = true},
    {.project = "090915", .lookUpAs = "140513"},
    {.project = "100611", .lookUpAs = "010424"},
    {.project = "120212", .balanceNotFromChip = true},
    {.project = "120809", .topUpOnlyAtOrganisation = 4},
    {.project = "130128", .holderOfOwnOrganisationOnly = true, .productScanReplacesForm = true},
    {.project = "130131", .decodesFourteenCharacters = true},
    {.project = "131016", .syncsDepositCard = true},
    {.project = "140107", .printsCustomerData = true},
    {.project = "300002", .specialCardPanel = true},
    {.project = "300019", .noGiftCardConversion = true},
    {.project = "300043", .rawCardData = true},
    {.project = "900404", .rawCardData = true},
    {.project = "900405", .partnerCheck = true},
    {.project = "900406", .startsInSubtractMode = true, .addDisabledBelowCardNumber = 100001},
});

constexpr CardProjectRule kGeneral{};

} // namespace

const CardProjectRule &cardProjectRule(std::string_view projectCode)
{
    for (const CardProjectRule &rule : kRules)
        if (rule.project == projectCode)
            return rule;
    return kGeneral;
}

std::vector<std::string_view> cardProjectRuleCodes()
{
    std::vector<std::string_view> codes = projects::projectCodesOf(kRules, &CardProjectRule::project);
    for (const CardProjectRule &rule : kRules)
        if (!rule.lookUpAs.empty())
            codes.push_back(rule.lookUpAs);
    return codes;
}

} // namespace terminal
