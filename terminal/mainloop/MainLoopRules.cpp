/*
 * Keeps the per-project exceptions of the main loop in one constant table, which is searched in
 * order by project code. A code with no row gets a shared default row with every flag off. The
 * table's codes are also listed for the project index.
 */
#include "MainLoopRules.h"

#include <ProjectCodeList.h>

#include <array>

namespace terminal::mainloop {
namespace {

// Lookup returns the first matching row, so a second row with the same code would never be
// reached.
constexpr std::array kRules = {
    MainLoopRule{.projectCode = "021119", .neverSlidesDown = true, .secondBrandImage = true},
    MainLoopRule{.projectCode = "021120", .neverSlidesDown = true, .secondBrandImage = true},
    MainLoopRule{.projectCode = "120710", .fadesOutCasinoImage = true},
    MainLoopRule{.projectCode = "130308", .fadesOutCasinoImage = true},
    MainLoopRule{.projectCode = "090404", .alwaysMonitorZero = true},
    MainLoopRule{.projectCode = "140818", .noImageButton = true},
    MainLoopRule{.projectCode = "140819", .noImageButton = true},
    MainLoopRule{.projectCode = "900405", .navyBirthAndMobile = true},
    MainLoopRule{.projectCode = "130411", .cardPrinterKeyB = true},
};

constexpr MainLoopRule kNoRule{};

} // namespace

const MainLoopRule &mainLoopRule(std::string_view projectCode)
{
    for (const MainLoopRule &rule : kRules)
        if (rule.projectCode == projectCode)
            return rule;
    return kNoRule;
}

bool offersImageButton(std::string_view projectCode)
{
    // Both tests must pass. For example, a code starting "65" with no row gets kNoRule, whose
    // noImageButton is false, so the button is offered.
    return projectCode.starts_with("65") && !mainLoopRule(projectCode).noImageButton;
}

std::vector<std::string_view> mainLoopRuleCodes()
{
    return projects::projectCodesOf(kRules, &MainLoopRule::projectCode);
}

} // namespace terminal::mainloop
