/*
 * Holds the per-project card printing exceptions in one constant table. A lookup by project code
 * returns its row, or a row of defaults that changes nothing when the code is not listed.
 */
#include "CardPrinterProjectRules.h"

#include <ProjectCodeList.h>

#include <algorithm>
#include <iterator>

namespace devices {
namespace {

constexpr CardPrinterProjectRule kRules[] = {
    {.projectCode = "130111", .fontSize = 7, .nameTop = 90, .nameTopFromPosY = true, .printCentre = 173},
    {.projectCode = "130411",
     .fontSize = 7,
     .nameTop = 33,
     .nameLeft = 90,
     .printsSecondLine = true,
     .secondLineTop = 65,
     .secondLineLeft = 90,
     .secondLineIsReference = true,
     .defaultPrinterBefore = u"Zebra ZXP Series 1 USB Card Printer",
     .defaultPrinterAfter = u"HP Color Laserjet 6030"},
};

constexpr CardPrinterProjectRule kNoExceptions{};

} // namespace

const CardPrinterProjectRule &cardPrinterProjectRule(std::string_view projectCode)
{
    // A linear search; the first row with an equal code wins.
    const auto *rule = std::find_if(std::begin(kRules), std::end(kRules), [projectCode](const CardPrinterProjectRule &r) {
        return r.projectCode == projectCode;
    });
    // Both possible results have static lifetime, so the returned reference stays valid.
    return rule == std::end(kRules) ? kNoExceptions : *rule;
}

std::vector<std::string_view> cardPrinterProjectRuleCodes()
{
    return projects::projectCodesOf(kRules, &CardPrinterProjectRule::projectCode);
}

} // namespace devices
