#pragma once

#include <string_view>
#include <vector>

namespace customers {

// The project exceptions of editing, saving, searching, linking and merging customers, in one
// table. A project without a row follows the general rules.
struct CustomerRecordsRule {
    std::string_view project;
    bool phoneNotChecked = false;       // 121227, 140818, 140819 (and every "9" and "65" project)
    bool rewardPercentageSent = false;  // 102014, 102051, 100001, 102064, 102069, 102080
    bool notesReadOnlyOnEdit = false;   // 130411: notes read-only, the surname takes the focus
    int mergeOrganization = -1;         // 141103: the merge button for this organisation
    bool referralButton = false;        // 021119, 021120: "Klant aanbrengen"
    bool freeStandingSearch = false;    // 130411: the programme image opens the customer search
    bool appDataWhileUnsaved = false;   // 021119: app data is sent with unsaved changes on screen
};

const CustomerRecordsRule &customerRecordsRule(std::string_view projectCode);

// The project codes this table names (for the project index).
std::vector<std::string_view> customerRecordsRuleCodes();

// The phone and mobile numbers are checked for ten digits: Dutch, and neither an exempt project,
// a project beginning with "9" nor a 65-series project.
bool phoneNumbersChecked(std::string_view projectCode, int language);

// The balance-merge button: project 141103 at organisation 76.
bool mergeButtonShown(std::string_view projectCode, int organizationId);

} // namespace customers
