/*
 * Keeps the per-project exceptions for customer records as one constant table searched by project
 * code, with an all-default rule for every code not listed. The phone-check and merge-button
 * decisions are derived from the row found.
 */
#include "CustomerRules.h"

#include <ProjectCodeList.h>
#include <ProjectGroups.h>

#include <algorithm>
#include <array>

namespace customers {
namespace {

// Every code appears once here; find_if takes the first match, so a repeated code's later row
// would never be used.
constexpr std::array kRules = {
    CustomerRecordsRule{.project = "021119", .referralButton = true, .appDataWhileUnsaved = true},
    CustomerRecordsRule{.project = "021120", .referralButton = true},
    CustomerRecordsRule{.project = "100001", .rewardPercentageSent = true},
    CustomerRecordsRule{.project = "102014", .rewardPercentageSent = true},
    CustomerRecordsRule{.project = "102051", .rewardPercentageSent = true},
    CustomerRecordsRule{.project = "102064", .rewardPercentageSent = true},
    CustomerRecordsRule{.project = "102069", .rewardPercentageSent = true},
    CustomerRecordsRule{.project = "102080", .rewardPercentageSent = true},
    CustomerRecordsRule{.project = "121227", .phoneNotChecked = true},
    CustomerRecordsRule{.project = "130411", .notesReadOnlyOnEdit = true, .freeStandingSearch = true},
    CustomerRecordsRule{.project = "140818", .phoneNotChecked = true},
    CustomerRecordsRule{.project = "140819", .phoneNotChecked = true},
    CustomerRecordsRule{.project = "141103", .mergeOrganization = 76},
};

// All flags off and mergeOrganization -1; as a static constant it keeps the returned reference
// valid for the whole run.
constexpr CustomerRecordsRule kGeneral{};

} // namespace

const CustomerRecordsRule &customerRecordsRule(std::string_view projectCode)
{
    const auto it = std::find_if(kRules.begin(), kRules.end(),
                                 [projectCode](const CustomerRecordsRule &rule) { return rule.project == projectCode; });
    return it == kRules.end() ? kGeneral : *it;
}

bool phoneNumbersChecked(std::string_view projectCode, int language)
{
    // Only language 0 is checked, and the table flag or either of the two series tests turns the
    // check off.
    return language == 0 && !customerRecordsRule(projectCode).phoneNotChecked && !projects::isNineSeries(projectCode)
        && !projects::isSixtyFiveSeries(projectCode);
}

bool mergeButtonShown(std::string_view projectCode, int organizationId)
{
    const int organization = customerRecordsRule(projectCode).mergeOrganization;
    // The -1 default never matches, not even an organisation id of -1.
    return organization >= 0 && organization == organizationId;
}

std::vector<std::string_view> customerRecordsRuleCodes()
{
    // Collects the table's codes through the member pointer; the views point into string literals,
    // so they stay valid.
    return projects::projectCodesOf(kRules, &CustomerRecordsRule::project);
}

} // namespace customers
