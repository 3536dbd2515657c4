#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

// The fields the reward header reads, as the customer panel shows them.
struct RewardHeaderInput {
    std::string projectCode;       // the terminal's project
    std::string lookupProjectCode; // the project of the card lookup
    int cardType = 1;
    int projectType = 1;           // PROJECTTYPE
    QString rewardPerUnitText;
    QString transactionsText;
    QString balanceText;
    QString totalSpentText;
    QString balanceHint;        // the balance header's hint ("Saldo", "Balance", ...)
    QString totalSpentCaption;  // the total-spent label's caption
};

struct RewardHeader {
    // The header line; nothing leaves the header as it is (a tier project whose condition fails).
    std::optional<QString> text;
    bool emptyBalanceLabel = false; // project types other than 3
    bool organisationAndTotalToForm = false; // 102083: the form gets them instead of a header
};

// The header of the transaction form after a loyalty card: the tier percentage of the tier
// projects ("Ostvareni: 10%"), else the balance (or total spent for 300024).
RewardHeader SetRewardHeader(const RewardHeaderInput &input);

// The tier percentage of a tier project for a value; nothing for a project without tiers.
std::optional<int> rewardTierPercentage(std::string_view projectCode, long long value);

// The project codes this table names (for the project index).
std::vector<std::string_view> rewardHeaderCodes();

// All decimal digits of a text read as one number ("€ 5.000,00" -> 500000); 0 without digits.
// Saturates instead of overflowing.
long long digitsValue(const QString &text);

} // namespace terminal
