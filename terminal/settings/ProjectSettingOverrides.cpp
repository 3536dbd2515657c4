/*
 * Keeps all project-specific exceptions to the terminal settings in one table and applies them:
 * forcedLanguage during the local read, applyProjectOverrides after the service reply. A row
 * matches by project code and also by organisation when the row names one. Rows are applied in
 * table order, so a later matching row overwrites fields set by an earlier one.
 */
#include "ProjectSettingOverrides.h"

#include <ProjectCodeList.h>

#include <array>

namespace terminal {
namespace {

// One row per project (and organisation) that bends the settings. Read the columns by name.
constexpr std::array kOverrides = {
    ProjectSettingOverride{.projectCode = "121023", .languageId = 6},
    ProjectSettingOverride{.projectCode = "300024",
                           .terminalmaxpositive = 0,
                           .authorType = 0,
                           .authorTypeOutsideEntranceOnly = true},
    ProjectSettingOverride{.projectCode = "800002", .authorType = 0, .authorTypeOutsideEntranceOnly = true},
    ProjectSettingOverride{.projectCode = "060130", .organizationId = 48, .authorType = 2},
    ProjectSettingOverride{.projectCode = "021119", .allowedUnregisteredTransactions = 0, .showEventLabel = true},
    ProjectSettingOverride{.projectCode = "021120", .allowedUnregisteredTransactions = 0, .showEventLabel = true},
    ProjectSettingOverride{.projectCode = "900405", .alwaysKeyboardHook = true},
    ProjectSettingOverride{.projectCode = "090130", .alwaysChipBalance = true},
    ProjectSettingOverride{.projectCode = "102080", .hideRewardPerUnitField = true},
};

bool applies(const ProjectSettingOverride &row, std::string_view projectCode, std::optional<int> organizationId)
{
    if (row.projectCode != projectCode)
        return false;
    // A row with an organisation never matches a record without one. Because forcedLanguage passes
    // no organisation, it sees only rows that have none.
    return !row.organizationId || (organizationId && *row.organizationId == *organizationId);
}

} // namespace

std::optional<int> forcedLanguage(std::string_view projectCode)
{
    for (const auto &row : kOverrides)
        if (applies(row, projectCode, std::nullopt) && row.languageId)
            return row.languageId;
    return std::nullopt;
}

void applyProjectOverrides(TerminalSettings &s)
{
    for (const auto &row : kOverrides) {
        if (!applies(row, s.ProjectCode, s.OrganizationId))
            continue;
        if (row.languageId)
            s.LanguageId = *row.languageId;
        // An optional holding 0 still counts as set, so project 300024 gets an add limit of 0.
        if (row.terminalmaxpositive)
            s.terminalmaxpositive = *row.terminalmaxpositive;
        // With authorTypeOutsideEntranceOnly, the author type is skipped on entrance terminals and
        // the record keeps its own value.
        if (row.authorType && !(row.authorTypeOutsideEntranceOnly && s.isEntrance()))
            s.AuthorType = *row.authorType;
        if (row.allowedUnregisteredTransactions)
            s.AllowedUnregisteredTransactions = *row.allowedUnregisteredTransactions;
        // The boolean columns only force their field one way; a column left at false leaves the
        // record unchanged.
        if (row.alwaysKeyboardHook)
            s.useKeyboardHook = true;
        if (row.alwaysChipBalance)
            s.club2control = true;
        if (row.hideRewardPerUnitField)
            s.showRewardPerUnitField = false;
        if (row.showEventLabel)
            s.showEventLabel = true;
    }
}

std::vector<std::string_view> projectSettingOverrideCodes()
{
    return projects::projectCodesOf(kOverrides, &ProjectSettingOverride::projectCode);
}

} // namespace terminal
