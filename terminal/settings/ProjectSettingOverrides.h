#pragma once

#include "TerminalSettings.h"

#include <optional>
#include <string_view>
#include <vector>

namespace terminal {

// Every project exception of the terminal settings, in one table (ProjectSettingOverrides.cpp).
struct ProjectSettingOverride {
    std::string_view projectCode;
    std::optional<int> organizationId{};         // applies only at this organisation
    std::optional<int> languageId{};             // always this language, whatever file or service say
    std::optional<int> terminalmaxpositive{};    // add limit per booking
    std::optional<int> authorType{};             // AuthorType
    bool authorTypeOutsideEntranceOnly = false; // authorType not applied on entrance terminals
    std::optional<int> allowedUnregisteredTransactions{};
    bool alwaysKeyboardHook = false;
    bool alwaysChipBalance = false;  // always a club2control terminal
    bool hideRewardPerUnitField = false;
    bool showEventLabel = false;     // the reply's `event` on the event label
};

// The language a project always runs in, if any.
std::optional<int> forcedLanguage(std::string_view projectCode);

// Applies the exceptions for the record's project (and organisation) after the reply was read.
void applyProjectOverrides(TerminalSettings &settings);

// The project codes this table names (for the project index).
std::vector<std::string_view> projectSettingOverrideCodes();

} // namespace terminal
