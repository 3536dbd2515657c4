#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace projects {

// One subsystem's table of project exceptions: what it rules, the file that holds it and the codes
// it names (read from the table itself).
struct ProjectRuleTable {
    std::string_view subsystem;
    std::string_view file;
    std::vector<std::string_view> (*codes)();
};

// The areas of the terminal whose behaviour a project code changes, as the operator's project-code
// index groups them.
enum class Area {
    RequestToken,
    TerminalSettings,
    MainLoop,
    CardLookup,
    CustomerView,
    Localisation,
    AmountEntry,
    Booking,
    VisitsAndRewards,
    GiftCards,
    SpecialDialogs,
    CustomerData,
    CustomerSearch,
    EmployeeLogin,
    AppDataAndMail,
    ProjectRules,
    CasinoDayParts,
    DepositAndTill,
    ProductBarcodes,
    CardInput,
    Receipt,
    CardPrinting,
    ChipCard,
    AboutBox,
};

std::string_view areaName(Area area);

// One line of the project-code index: a project code changes an area of the terminal, and this
// table keeps that exception. An area whose exception lives in several tables has a line for each.
struct ProjectIndexEntry {
    std::string_view projectCode;
    Area area;
    const ProjectRuleTable *table;
};

// The project-code index, ordered by code and area.
std::span<const ProjectIndexEntry> projectIndex();

// Every table of project exceptions the index points at.
std::span<const ProjectRuleTable *const> projectRuleTables();

// Every project code of the index, sorted, each once.
std::vector<std::string_view> indexedProjectCodes();

// The groups a project code belongs to ("65-series", "begins with 9", "begins with 90").
std::vector<std::string_view> projectGroupsOf(std::string_view projectCode);

// For one project code: its groups and, per area, the table that keeps its exception, one per line.
std::string describeProjectCode(std::string_view projectCode);

} // namespace projects
