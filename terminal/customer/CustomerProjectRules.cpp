/*
 * Holds the per-project exceptions of the customer view in a constant table and picks the country
 * preselected for a new customer. customerProjectRule scans the table for an exact code and
 * otherwise returns a shared all-default rule; both live in static storage, so the returned
 * reference stays valid. newCustomerCountry tries the project series first, then the project's own
 * country, then the default.
 */
#include "CustomerProjectRules.h"

#include <ProjectCodeList.h>

#include <LanguageTexts.h>

#include <array>

namespace terminal {
namespace {

// Each row sets only the fields that differ; every other field keeps its default from the struct.
// A code listed twice would find only its first row.
constexpr std::array kRules = std::to_array<CustomerProjectRule>({
    {.project = "100001", .rewardPerUnitEditable = true},
    {.project = "102051", .rewardPerUnitEditable = true},
    {.project = "102064", .rewardPerUnitEditable = true},
    {.project = "102069", .rewardPerUnitEditable = true},
    {.project = "102080", .rewardPerUnitHeader = true},
    {.project = "102083", .headerGoesToForm = true},
    {.project = "121227", .newCustomerCountry = u"Suriname"},
    {.project = "130318", .currencyText = "ANG ", .currencyTextOnReceipts = true},
    {.project = "181016", .currencyText = "pnt "},
    {.project = "300024", .daysSinceLastVisit = true, .headerShowsTotalSpent = true},
    {.project = "800002", .daysSinceLastVisit = true},
    {.project = "900405", .birthDateAndMobileOnly = true},
    {.project = "900406", .integerBalanceUpToCardNumber = 100000},
});

constexpr CustomerProjectRule kGeneral{};

// Countries preselected by project series; languages without an entry preselect nothing.
struct SeriesCountry {
    std::string_view prefix;
    LanguageTexts country;
};

// Null entries give no text for that language.
constexpr std::array kSeriesCountries = std::to_array<SeriesCountry>({
    {"65", {{u"België", u"Belgium", nullptr, nullptr, u"Belgien", u"Belgique", nullptr}}},
    {"90", {{u"Suriname", u"Surinam", u"Surinam", u"Surinam", u"Surinam", u"Surinam", u"Surinam"}}},
});

constexpr LanguageTexts kDefaultCountry{{u"Nederland"}};

} // namespace

const CustomerProjectRule &customerProjectRule(std::string_view projectCode)
{
    for (const CustomerProjectRule &rule : kRules)
        if (rule.project == projectCode)
            return rule;
    return kGeneral;
}

QString newCustomerCountry(std::string_view projectCode, int language)
{
    for (const SeriesCountry &series : kSeriesCountries)
        if (projectCode.size() == 6 && projectCode.starts_with(series.prefix))
            return series.country.pickOrKeep(language).value_or(QString());
    const CustomerProjectRule &rule = customerProjectRule(projectCode);
    if (!rule.newCustomerCountry.empty())
        return QString::fromUtf16(rule.newCustomerCountry.data(), static_cast<qsizetype>(rule.newCustomerCountry.size()));
    return kDefaultCountry.pickOrKeep(language).value_or(QString());
}

std::vector<std::string_view> customerProjectRuleCodes()
{
    return projects::projectCodesOf(kRules, &CustomerProjectRule::project);
}

} // namespace terminal
