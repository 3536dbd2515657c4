/*
 * Finds a project's receipt exceptions by exact code in a small fixed table; an unlisted code gets
 * a static rule with no extra copies and both flags off, and the same table supplies the list of
 * codes.
 */
#include "ReceiptProjectRules.h"

#include <ProjectCodeList.h>

#include <algorithm>
#include <iterator>

namespace devices {
namespace {

constexpr ReceiptProjectRule kRules[] = {
    {"300019", 1, false, false},
    {"900405", 0, true, false},
    {"900406", 0, false, true},
};

constexpr ReceiptProjectRule kNoExceptions{};

} // namespace

const ReceiptProjectRule &receiptProjectRule(std::string_view projectCode)
{
    const auto *rule = std::find_if(std::begin(kRules), std::end(kRules),
                                    [projectCode](const ReceiptProjectRule &r) { return r.projectCode == projectCode; });
    return rule == std::end(kRules) ? kNoExceptions : *rule;
}

std::vector<std::string_view> receiptProjectRuleCodes()
{
    return projects::projectCodesOf(kRules, &ReceiptProjectRule::projectCode);
}

} // namespace devices
