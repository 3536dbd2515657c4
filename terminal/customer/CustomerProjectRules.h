#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace terminal {

// The project exceptions of the customer view, in one table. A project without a row follows the
// general rules.
struct CustomerProjectRule {
    std::string_view project;
    // 130318 "ANG " (receipts too), 181016 "pnt " (screen only).
    std::string_view currencyText{};
    bool currencyTextOnReceipts = false;
    // 900406: balances of cards up to this number are shown as integers.
    int integerBalanceUpToCardNumber = 0;
    // 102080: the reward per unit of the holder goes into the transaction header.
    bool rewardPerUnitHeader = false;
    // 300024, 800002 in entrance mode: the days since the last visit follow its date.
    bool daysSinceLastVisit = false;
    // 900405: for cards with a holder only the birth date and the mobile number are editable.
    bool birthDateAndMobileOnly = false;
    // 100001, 102051, 102064, 102069: the reward per unit is editable.
    bool rewardPerUnitEditable = false;
    // 121227: the country preselected for a new customer, every language.
    std::u16string_view newCustomerCountry{};
    // 300024: the reward header shows the total spent; 102083: the transaction form gets the
    // organisation and total spent instead of a header.
    bool headerShowsTotalSpent = false;
    bool headerGoesToForm = false;
};

const CustomerProjectRule &customerProjectRule(std::string_view projectCode);

// The project codes this table names (for the project index).
std::vector<std::string_view> customerProjectRuleCodes();

// The country preselected for a new customer (card type 1 without holder): by project series
// ("65": Belgium, "90": Suriname), project 121227, else "Nederland" in Dutch; empty for none.
QString newCustomerCountry(std::string_view projectCode, int language);

} // namespace terminal
