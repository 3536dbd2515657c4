/*
 * Builds the reward header line of the transaction form. A fixed table of tier rules maps one or
 * two project codes to a condition, a source text and a tier table. SetRewardHeader looks the
 * terminal's project up in that table first. Only a project without a rule falls through to the
 * project-rule checks and finally to the plain balance line. Panel texts become numbers through
 * digitsValue, which keeps every decimal digit and drops everything else, so separators and
 * currency signs do not matter. rewardTierPercentage and rewardHeaderCodes read the same table.
 */
#include "RewardHeader.h"

#include "CustomerProjectRules.h"

#include <array>
#include <limits>
#include <span>

namespace terminal {
namespace {

// One step of a tier table: values up to and including upTo earn percent. percentage scans a table
// in order and stops at the first step that fits, so the upTo values must ascend.
struct Tier {
    long long upTo; // inclusive
    int percent;
};

enum class Condition { RewardPerUnitZero, RewardPerUnitBelowOne, LoyaltyCard };
enum class Source { Transactions, Balance, TotalSpent };

struct TierRule {
    // A rule names one or two projects. A rule for a single project leaves the second entry empty,
    // and both tierRule and rewardHeaderCodes skip empty entries.
    std::array<std::string_view, 2> projects;
    Condition condition;
    Source source;
    std::span<const Tier> tiers;
    int above; // percentage above the last tier
    const char16_t *prefix = u"Ostvareni: ";
};

// Worked example: 60 transactions pass 59 and stop at the 149 step, giving 20%. Anything from 250
// upward gets the rule's above value, 50.
constexpr Tier kVisits[] = {{59, 10}, {149, 20}, {249, 30}};
constexpr Tier kBalance102022[] = {{500000, 5},   {1000000, 6},  {1200000, 7},  {1500000, 8},  {2000000, 9},
                                   {2500000, 10}, {3500000, 11}, {4000000, 12}, {4500000, 13}, {5000000, 14}};
constexpr Tier kSpent102036[] = {{2000000, 1}, {5000000, 5}, {10000000, 10}};
// The tiers as given leave 50000 itself between "below 50000" and "50001 to 100000"; it belongs to
// the first tier here.
constexpr Tier kSpent105001[] = {{50000, 1}, {100000, 2}, {300000, 3}, {500000, 5}, {2000000, 7}};
constexpr Tier kSpent102038[] = {{2500000, 1}, {5000000, 5}, {15000000, 10}, {25000000, 15}};
constexpr Tier kSpent102039[] = {{100000, 5}, {500000, 10}};
constexpr Tier kSpent102042[] = {{5000000, 5}};
constexpr Tier kSpent102080[] = {{500000, 5}, {1000000, 10}, {1500000, 15}, {2500000, 20}};
constexpr Tier kSpent300020[] = {{20000, 10},  {50000, 12},  {100000, 15}, {200000, 17},
                                 {400000, 20}, {800000, 22}, {1200000, 25}};

// tierRule returns the first rule that names a project, so if a code appeared in two rules, the
// earlier one would win.
const std::array kTierRules = std::to_array<TierRule>({
    {{"100001", "102064"}, Condition::RewardPerUnitZero, Source::Transactions, kVisits, 50},
    {{"102022", "102026"}, Condition::LoyaltyCard, Source::Balance, kBalance102022, 15},
    {{"102036"}, Condition::LoyaltyCard, Source::TotalSpent, kSpent102036, 20},
    {{"105001"}, Condition::LoyaltyCard, Source::TotalSpent, kSpent105001, 10},
    {{"102038"}, Condition::LoyaltyCard, Source::TotalSpent, kSpent102038, 20},
    {{"102039"}, Condition::LoyaltyCard, Source::TotalSpent, kSpent102039, 15},
    {{"102042"}, Condition::LoyaltyCard, Source::TotalSpent, kSpent102042, 10},
    {{"102080"}, Condition::RewardPerUnitBelowOne, Source::TotalSpent, kSpent102080, 25},
    {{"300020"}, Condition::LoyaltyCard, Source::TotalSpent, kSpent300020, 30, u"Dobroimetje: "},
});

// Linear search over every rule's codes. The empty check keeps an empty project code from matching
// the unused second entry of a single-project rule.
const TierRule *tierRule(std::string_view projectCode)
{
    for (const TierRule &rule : kTierRules)
        for (std::string_view project : rule.projects)
            if (!project.empty() && project == projectCode)
                return &rule;
    return nullptr;
}

// Worked example: for 102039, a value of 300000 passes 100000 and stops at 500000, giving 10%. A
// value of 600000 passes every step and gets above, 15.
int percentage(const TierRule &rule, long long value)
{
    for (const Tier &tier : rule.tiers)
        if (value <= tier.upTo)
            return tier.percent;
    return rule.above;
}

// Text without digits reads as 0, so an empty reward-per-unit field satisfies both reward-per-unit
// conditions.
bool conditionHolds(const TierRule &rule, const RewardHeaderInput &input)
{
    switch (rule.condition) {
    case Condition::RewardPerUnitZero:
        return digitsValue(input.rewardPerUnitText) == 0;
    case Condition::RewardPerUnitBelowOne:
        return digitsValue(input.rewardPerUnitText) < 1;
    case Condition::LoyaltyCard:
        return input.cardType == 1;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// Returns a reference into input, so the result is only valid while input lives. TotalSpent breaks
// out to the shared return below the switch.
const QString &sourceText(const TierRule &rule, const RewardHeaderInput &input)
{
    switch (rule.source) {
    case Source::Transactions:
        return input.transactionsText;
    case Source::Balance:
        return input.balanceText;
    case Source::TotalSpent:
        break;
    }
    return input.totalSpentText;
}

} // namespace

long long digitsValue(const QString &text)
{
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const int digit = c.unicode() - u'0';
        // Saturates: when value * 10 + digit would pass the largest long long, value becomes that
        // maximum. It stays there for the rest of the text.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

std::optional<int> rewardTierPercentage(std::string_view projectCode, long long value)
{
    const TierRule *rule = tierRule(projectCode);
    if (!rule)
        return std::nullopt;
    return percentage(*rule, value);
}

RewardHeader SetRewardHeader(const RewardHeaderInput &input)
{
    RewardHeader header;
    // A tier project never reaches the branches below. If its condition fails, text stays empty
    // and the header is left as it is.
    if (const TierRule *rule = tierRule(input.projectCode)) {
        // Worked example: 102080, reward per unit "0", total spent "€ 12.000,00". The digits read
        // as 1200000, which passes 1000000 and stops at 1500000, so the text is "Ostvareni: 15%".
        if (conditionHolds(*rule, input))
            header.text = QString::fromUtf16(rule->prefix)
                + QString::number(percentage(*rule, digitsValue(sourceText(*rule, input)))) + QLatin1Char('%');
        return header;
    }
    // This check uses the card lookup's project code. The tier lookup above and the form check
    // below use the terminal's project instead.
    if (customerProjectRule(input.lookupProjectCode).headerShowsTotalSpent) {
        header.text = input.totalSpentCaption + QStringLiteral(": ") + input.totalSpentText;
        return header;
    }
    if (customerProjectRule(input.projectCode).headerGoesToForm) {
        header.organisationAndTotalToForm = true;
        return header;
    }
    QString text = input.balanceHint + QStringLiteral(": ") + input.balanceText;
    // Project type 3 appends " Brightsave" and is the only type that leaves emptyBalanceLabel
    // false.
    if (input.projectType == 3)
        text += QStringLiteral(" Brightsave");
    header.text = text;
    header.emptyBalanceLabel = input.projectType != 3;
    return header;
}

// Codes come out in table order with empty entries skipped. A code named by two rules would appear
// twice.
std::vector<std::string_view> rewardHeaderCodes()
{
    std::vector<std::string_view> codes;
    for (const TierRule &rule : kTierRules)
        for (std::string_view project : rule.projects)
            if (!project.empty())
                codes.push_back(project);
    return codes;
}

} // namespace terminal
