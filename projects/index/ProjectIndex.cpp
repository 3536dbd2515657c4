#include "ProjectIndex.h"

#include "ProjectGroups.h"

#include <AboutFacts.h>
#include <CardPrinterProjectRules.h>
#include <CardProjectRules.h>
#include <ChipProjectRules.h>
#include <CustomerProjectRules.h>
#include <CustomerRules.h>
#include <EmployeeLoginCall.h>
#include <InputProjectRules.h>
#include <LevelAfterBooking.h>
#include <MainLoopRules.h>
#include <ProjectDeviations.h>
#include <ProjectLayout.h>
#include <ProjectRuleTable.h>
#include <ProjectSettingOverrides.h>
#include <ReceiptProjectRules.h>
#include <RewardHeader.h>
#include <TokenForms.h>

#include <algorithm>

namespace projects {
namespace {

struct ProjectGroup {
    std::string_view name;
    bool (*contains)(std::string_view projectCode);
};

constexpr ProjectGroup kGroups[] = {
    {"65-series", &isSixtyFiveSeries},
    {"begins with 9", &isNineSeries},
    {"begins with 90", &isNinetySeries},
};

} // namespace

const std::vector<ProjectRuleTable> &projectRuleTables()
{
    static const std::vector<ProjectRuleTable> kTables{
        {"card lookup token: card-code trimming", "protocol/TokenForms.cpp", &protocol::cardCodeTrimmingCodes},
        {"terminal settings", "terminal/settings/ProjectSettingOverrides.cpp", &terminal::projectSettingOverrideCodes},
        {"main loop", "terminal/mainloop/MainLoopRules.cpp", &terminal::mainloop::mainLoopRuleCodes},
        {"card lookup", "terminal/cards/CardProjectRules.cpp", &terminal::cardProjectRuleCodes},
        {"customer view", "terminal/customer/CustomerProjectRules.cpp", &terminal::customerProjectRuleCodes},
        {"reward header", "terminal/customer/RewardHeader.cpp", &terminal::rewardHeaderCodes},
        {"customer panel layout", "terminal/customer/ProjectLayout.cpp", &terminal::projectLayoutCodes},
        {"customer records", "customers/CustomerRules.cpp", &customers::customerRecordsRuleCodes},
        {"employee log-in", "customers/login/EmployeeLoginCall.cpp", &customers::employeeLoginCodes},
        {"booking deviations", "transactions/booking/ProjectDeviations.cpp", &transactions::projectDeviationCodes},
        {"level after booking", "transactions/booking/LevelAfterBooking.cpp", &transactions::levelAfterBookingCodes},
        {"receipt", "devices/receipt/ReceiptProjectRules.cpp", &devices::receiptProjectRuleCodes},
        {"card printing", "devices/cardprinter/CardPrinterProjectRules.cpp", &devices::cardPrinterProjectRuleCodes},
        {"card input", "devices/input/InputProjectRules.cpp", &devices::input::inputProjectRuleCodes},
        {"chip card", "devices/chip/ChipProjectRules.cpp", &devices::chipProjectRuleCodes},
        {"project rules after a card and a booking", "projects/rules/ProjectRuleTable.cpp", &projects::projectRuleCodes},
        {"about box", "about/AboutData.cpp", &about::aboutProjectCodes},
    };
    return kTables;
}

std::vector<const ProjectRuleTable *> tablesTreating(std::string_view projectCode)
{
    std::vector<const ProjectRuleTable *> tables;
    for (const ProjectRuleTable &table : projectRuleTables()) {
        const std::vector<std::string_view> codes = table.codes();
        if (std::find(codes.begin(), codes.end(), projectCode) != codes.end())
            tables.push_back(&table);
    }
    return tables;
}

std::vector<std::string_view> indexedProjectCodes()
{
    std::vector<std::string_view> codes;
    for (const ProjectRuleTable &table : projectRuleTables()) {
        const std::vector<std::string_view> tableCodes = table.codes();
        codes.insert(codes.end(), tableCodes.begin(), tableCodes.end());
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

std::vector<std::string_view> projectGroupsOf(std::string_view projectCode)
{
    std::vector<std::string_view> groups;
    for (const ProjectGroup &group : kGroups)
        if (group.contains(projectCode))
            groups.push_back(group.name);
    return groups;
}

std::string describeProjectCode(std::string_view projectCode)
{
    std::string text = "project " + std::string(projectCode) + "\n";
    for (std::string_view group : projectGroupsOf(projectCode))
        text += "  group: " + std::string(group) + "\n";
    const std::vector<const ProjectRuleTable *> tables = tablesTreating(projectCode);
    for (const ProjectRuleTable *table : tables)
        text += "  " + std::string(table->subsystem) + " (" + std::string(table->file) + ")\n";
    if (tables.empty())
        text += "  no table names this code\n";
    return text;
}

} // namespace projects
