/*
 * Maps each special project code to the terminal areas it changes, and to the subsystem table that
 * keeps each exception, then renders that map as text. Seventeen ProjectRuleTable constants
 * describe the subsystem tables, and each reads its codes through a function supplied by that
 * subsystem. kIndex links code, area and table, and kAreaNames gives each Area its printed name.
 * describeProjectCode joins these: first the code's groups from kGroups, then one line per
 * matching index entry. All arrays are constant, so the functions here only read shared data and
 * need no call order.
 */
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
#include <iterator>

namespace projects {
namespace {

// A named test on a code's text. The plain function pointer keeps kGroups a constexpr array, and
// the name is what describeProjectCode prints on a "group:" line.
struct ProjectGroup {
    std::string_view name;
    bool (*contains)(std::string_view projectCode);
};

// This order is the order of the "group:" lines. The groups overlap: "900404" matches both the 9
// and the 90 group, so it gets two lines, with "begins with 9" first.
constexpr ProjectGroup kGroups[] = {
    {"65-series", &isSixtyFiveSeries},
    {"begins with 9", &isNineSeries},
    {"begins with 90", &isNinetySeries},
};

// Each table pairs a subsystem label and a file path, both printed by describeProjectCode, with
// the function that reads that subsystem's own codes at call time. The index therefore holds no
// copy of them, and the tests compare these codes with kIndex.
constexpr ProjectRuleTable kTokenForms{"card lookup token: card-code trimming", "protocol/TokenForms.cpp",
                                       &protocol::cardCodeTrimmingCodes};
// The tests find this table by its file string, so renaming the path here needs the same change in
// their expected strings.
constexpr ProjectRuleTable kSettings{"terminal settings", "terminal/settings/ProjectSettingOverrides.cpp",
                                     &terminal::projectSettingOverrideCodes};
constexpr ProjectRuleTable kMainLoop{"main loop", "terminal/mainloop/MainLoopRules.cpp",
                                     &terminal::mainloop::mainLoopRuleCodes};
constexpr ProjectRuleTable kCardLookup{"card lookup", "terminal/cards/CardProjectRules.cpp",
                                       &terminal::cardProjectRuleCodes};
constexpr ProjectRuleTable kCustomerView{"customer view", "terminal/customer/CustomerProjectRules.cpp",
                                         &terminal::customerProjectRuleCodes};
constexpr ProjectRuleTable kRewardHeader{"reward header", "terminal/customer/RewardHeader.cpp",
                                         &terminal::rewardHeaderCodes};
constexpr ProjectRuleTable kPanelLayout{"customer panel layout", "terminal/customer/ProjectLayout.cpp",
                                        &terminal::projectLayoutCodes};
constexpr ProjectRuleTable kCustomerRecords{"customer records", "customers/CustomerRules.cpp",
                                            &customers::customerRecordsRuleCodes};
constexpr ProjectRuleTable kEmployeeLogin{"employee log-in", "customers/login/EmployeeLoginCall.cpp",
                                          &customers::employeeLoginCodes};
constexpr ProjectRuleTable kBookingDeviations{"booking deviations", "transactions/booking/ProjectDeviations.cpp",
                                              &transactions::projectDeviationCodes};
constexpr ProjectRuleTable kLevelAfterBooking{"level after booking", "transactions/booking/LevelAfterBooking.cpp",
                                              &transactions::levelAfterBookingCodes};
constexpr ProjectRuleTable kReceipt{"receipt", "devices/receipt/ReceiptProjectRules.cpp",
                                    &devices::receiptProjectRuleCodes};
constexpr ProjectRuleTable kCardPrinting{"card printing", "devices/cardprinter/CardPrinterProjectRules.cpp",
                                         &devices::cardPrinterProjectRuleCodes};
constexpr ProjectRuleTable kCardInput{"card input", "devices/input/InputProjectRules.cpp",
                                      &devices::input::inputProjectRuleCodes};
constexpr ProjectRuleTable kChipCard{"chip card", "devices/chip/ChipProjectRules.cpp", &devices::chipProjectRuleCodes};
constexpr ProjectRuleTable kProjectRules{"project rules after a card and a booking",
                                         "projects/rules/ProjectRuleTable.cpp", &projects::projectRuleCodes};
constexpr ProjectRuleTable kAboutBox{"about box", "about/AboutData.cpp", &about::aboutProjectCodes};

// All tables the index may point at, returned by projectRuleTables. The tests walk this list to
// check that every code a table names has an entry pointing back at it, so a table left out here
// escapes that check.
constexpr const ProjectRuleTable *kTables[] = {
    &kTokenForms,  &kSettings,         &kMainLoop,          &kCardLookup, &kCustomerView, &kRewardHeader,
    &kPanelLayout, &kCustomerRecords,  &kEmployeeLogin,     &kBookingDeviations,          &kLevelAfterBooking,
    &kReceipt,     &kCardPrinting,     &kCardInput,         &kChipCard,   &kProjectRules, &kAboutBox,
};

// Printed area names, one per Area enumerator, in declaration order. areaName uses the
// enumerator's value as the position, so Area::RequestToken (0) reads the first name and
// Area::AboutBox reads the last.
constexpr std::string_view kAreaNames[] = {
    "request token and field scrambling",
    "terminal settings",
    "start-up and main loop",
    "card lookup",
    "customer view",
    "localisation",
    "amount entry",
    "booking a transaction",
    "visits and rewards",
    "gift cards and card transfer",
    "special booking dialogs",
    "customer data edit and save",
    "customer search, card linking and merging",
    "employee log-in",
    "app data and e-mail templates",
    "project rules after a card and a booking",
    "customer display and casino day parts",
    "deposit machines and point-of-sale input",
    "vehicle data and product barcodes",
    "card input devices",
    "receipt printing",
    "card printing",
    "chip card reader",
    "about box",
};
// Keeps the name count equal to the number of enumerators, with AboutBox being the last. It does
// not check the order, so a new enumerator needs its name inserted at the same position here.
static_assert(std::size(kAreaNames) == static_cast<std::size_t>(Area::AboutBox) + 1);

// The project-code index: each code, each area it changes, and the table that keeps that exception.
constexpr ProjectIndexEntry kIndex[] = {
    {"010424", Area::CardLookup, &kCardLookup},
    {"010424", Area::Booking, &kBookingDeviations},
    {"020704", Area::Booking, &kBookingDeviations},
    {"021119", Area::TerminalSettings, &kSettings},
    {"021119", Area::MainLoop, &kMainLoop},
    {"021119", Area::CardLookup, &kCardLookup},
    {"021119", Area::Booking, &kBookingDeviations},
    {"021119", Area::CustomerSearch, &kCustomerRecords},
    {"021119", Area::AppDataAndMail, &kCustomerRecords},
    {"021119", Area::ProjectRules, &kProjectRules},
    {"021119", Area::CasinoDayParts, &kProjectRules},
    {"021120", Area::TerminalSettings, &kSettings},
    {"021120", Area::MainLoop, &kMainLoop},
    {"021120", Area::CardLookup, &kCardLookup},
    {"021120", Area::Booking, &kBookingDeviations},
    {"021120", Area::CustomerSearch, &kCustomerRecords},
    {"021120", Area::ProjectRules, &kProjectRules},
    {"021120", Area::CasinoDayParts, &kProjectRules},
    {"021220", Area::AmountEntry, &kBookingDeviations},
    {"021220", Area::Booking, &kBookingDeviations},
    {"060130", Area::TerminalSettings, &kSettings},
    {"060130", Area::CustomerData, &kSettings},
    {"060130", Area::ChipCard, &kChipCard},
    {"080202", Area::CardLookup, &kCardLookup},
    {"080202", Area::ChipCard, &kChipCard},
    {"090130", Area::TerminalSettings, &kSettings},
    {"090130", Area::Booking, &kSettings},
    {"090130", Area::ChipCard, &kChipCard},
    {"090211", Area::Booking, &kBookingDeviations},
    {"090404", Area::MainLoop, &kMainLoop},
    {"090404", Area::Booking, &kBookingDeviations},
    {"090404", Area::SpecialDialogs, &kBookingDeviations},
    {"090915", Area::CardLookup, &kCardLookup},
    {"100001", Area::CustomerView, &kCustomerView},
    {"100001", Area::CustomerView, &kRewardHeader},
    {"100001", Area::CustomerData, &kCustomerRecords},
    {"100298", Area::Booking, &kBookingDeviations},
    {"100611", Area::CardLookup, &kCardLookup},
    {"101216", Area::Booking, &kBookingDeviations},
    {"102014", Area::CustomerData, &kCustomerRecords},
    {"102022", Area::CustomerView, &kRewardHeader},
    {"102026", Area::CustomerView, &kRewardHeader},
    {"102027", Area::VisitsAndRewards, &kLevelAfterBooking},
    {"102029", Area::ProjectRules, &kProjectRules},
    {"102036", Area::CustomerView, &kRewardHeader},
    {"102038", Area::CustomerView, &kRewardHeader},
    {"102038", Area::VisitsAndRewards, &kLevelAfterBooking},
    {"102039", Area::CustomerView, &kRewardHeader},
    {"102039", Area::VisitsAndRewards, &kLevelAfterBooking},
    {"102042", Area::CustomerView, &kRewardHeader},
    {"102042", Area::VisitsAndRewards, &kLevelAfterBooking},
    {"102051", Area::CustomerView, &kCustomerView},
    {"102051", Area::CustomerData, &kCustomerRecords},
    {"102064", Area::CustomerView, &kCustomerView},
    {"102064", Area::CustomerView, &kRewardHeader},
    {"102064", Area::CustomerData, &kCustomerRecords},
    {"102069", Area::CustomerView, &kCustomerView},
    {"102069", Area::CustomerData, &kCustomerRecords},
    {"102080", Area::TerminalSettings, &kSettings},
    {"102080", Area::CustomerView, &kCustomerView},
    {"102080", Area::CustomerView, &kRewardHeader},
    {"102080", Area::AmountEntry, &kBookingDeviations},
    {"102080", Area::VisitsAndRewards, &kLevelAfterBooking},
    {"102080", Area::CustomerData, &kCustomerRecords},
    {"102083", Area::CustomerView, &kCustomerView},
    {"102083", Area::VisitsAndRewards, &kCustomerView},
    {"105001", Area::CustomerView, &kRewardHeader},
    {"120212", Area::CustomerView, &kCardLookup},
    {"120212", Area::Booking, &kBookingDeviations},
    {"120212", Area::GiftCards, &kBookingDeviations},
    {"120629", Area::CardInput, &kCardInput},
    {"120710", Area::MainLoop, &kMainLoop},
    {"120809", Area::CardLookup, &kCardLookup},
    {"121023", Area::TerminalSettings, &kSettings},
    {"121023", Area::Localisation, &kSettings},
    {"121227", Area::CustomerView, &kCustomerView},
    {"121227", Area::CustomerData, &kCustomerRecords},
    {"130111", Area::CardPrinting, &kCardPrinting},
    {"130128", Area::CardLookup, &kCardLookup},
    {"130128", Area::AmountEntry, &kBookingDeviations},
    {"130128", Area::ProductBarcodes, &kCardLookup},
    {"130131", Area::CardLookup, &kCardLookup},
    {"130131", Area::CardInput, &kCardInput},
    {"130308", Area::MainLoop, &kMainLoop},
    {"130318", Area::CustomerView, &kCustomerView},
    {"130318", Area::Booking, &kCustomerView},
    {"130318", Area::ProjectRules, &kCustomerView},
    {"130318", Area::Receipt, &kCustomerView},
    {"130327", Area::Booking, &kBookingDeviations},
    {"130327", Area::AboutBox, &kAboutBox},
    {"130411", Area::MainLoop, &kMainLoop},
    {"130411", Area::CustomerData, &kCustomerRecords},
    {"130411", Area::CustomerSearch, &kCustomerRecords},
    {"130411", Area::Receipt, &kCardPrinting},
    {"130411", Area::CardPrinting, &kCardPrinting},
    {"131016", Area::CardLookup, &kCardLookup},
    {"131016", Area::Booking, &kBookingDeviations},
    {"131016", Area::DepositAndTill, &kCardLookup},
    {"131016", Area::DepositAndTill, &kBookingDeviations},
    {"131016", Area::CardInput, &kCardInput},
    {"140107", Area::CardLookup, &kCardLookup},
    {"140110", Area::CardInput, &kCardInput},
    {"140513", Area::CardLookup, &kCardLookup},
    {"140818", Area::MainLoop, &kMainLoop},
    {"140818", Area::CustomerData, &kPanelLayout},
    {"140818", Area::CustomerData, &kCustomerRecords},
    {"140819", Area::MainLoop, &kMainLoop},
    {"140819", Area::CustomerData, &kPanelLayout},
    {"140819", Area::CustomerData, &kCustomerRecords},
    {"141103", Area::TerminalSettings, &kCustomerRecords},
    {"141103", Area::MainLoop, &kCustomerRecords},
    {"141103", Area::AmountEntry, &kBookingDeviations},
    {"141103", Area::CustomerSearch, &kCustomerRecords},
    {"141103", Area::ProjectRules, &kProjectRules},
    {"181016", Area::CustomerView, &kCustomerView},
    {"181016", Area::AmountEntry, &kBookingDeviations},
    {"181016", Area::Booking, &kBookingDeviations},
    {"181016", Area::ProjectRules, &kCustomerView},
    {"181016", Area::Receipt, &kCustomerView},
    {"300002", Area::CardLookup, &kCardLookup},
    {"300002", Area::CustomerView, &kCardLookup},
    {"300019", Area::CardLookup, &kCardLookup},
    {"300019", Area::Booking, &kBookingDeviations},
    {"300019", Area::GiftCards, &kCardLookup},
    {"300019", Area::Receipt, &kReceipt},
    {"300020", Area::CustomerView, &kRewardHeader},
    {"300020", Area::VisitsAndRewards, &kLevelAfterBooking},
    {"300024", Area::TerminalSettings, &kSettings},
    {"300024", Area::CustomerView, &kCustomerView},
    {"300024", Area::Booking, &kBookingDeviations},
    {"300024", Area::CustomerData, &kSettings},
    {"300043", Area::RequestToken, &kTokenForms},
    {"300043", Area::CardLookup, &kCardLookup},
    {"650101", Area::AmountEntry, &kBookingDeviations},
    {"650101", Area::AmountEntry, &kCardInput},
    {"650101", Area::CardInput, &kCardInput},
    {"650104", Area::AmountEntry, &kBookingDeviations},
    {"650104", Area::AmountEntry, &kCardInput},
    {"650104", Area::CardInput, &kCardInput},
    {"650106", Area::Booking, &kBookingDeviations},
    {"650106", Area::SpecialDialogs, &kBookingDeviations},
    {"650116", Area::AmountEntry, &kCardInput},
    {"650116", Area::CardInput, &kCardInput},
    {"650121", Area::Booking, &kBookingDeviations},
    {"650121", Area::ProjectRules, &kProjectRules},
    {"800002", Area::TerminalSettings, &kSettings},
    {"800002", Area::CustomerView, &kCustomerView},
    {"800002", Area::Booking, &kBookingDeviations},
    {"800002", Area::CustomerData, &kSettings},
    {"880428", Area::ChipCard, &kChipCard},
    {"900404", Area::RequestToken, &kTokenForms},
    {"900404", Area::CardLookup, &kCardLookup},
    {"900405", Area::TerminalSettings, &kSettings},
    {"900405", Area::MainLoop, &kMainLoop},
    {"900405", Area::CardLookup, &kCardLookup},
    {"900405", Area::CustomerView, &kCustomerView},
    {"900405", Area::Booking, &kBookingDeviations},
    {"900405", Area::GiftCards, &kBookingDeviations},
    {"900405", Area::CustomerData, &kCustomerView},
    {"900405", Area::EmployeeLogin, &kEmployeeLogin},
    {"900405", Area::DepositAndTill, &kCardLookup},
    {"900405", Area::DepositAndTill, &kBookingDeviations},
    {"900405", Area::CardInput, &kSettings},
    {"900405", Area::Receipt, &kReceipt},
    {"900405", Area::ChipCard, &kChipCard},
    {"900406", Area::CardLookup, &kCardLookup},
    {"900406", Area::CustomerView, &kCustomerView},
    {"900406", Area::AmountEntry, &kBookingDeviations},
    {"900406", Area::Booking, &kBookingDeviations},
    {"900406", Area::GiftCards, &kBookingDeviations},
    {"900406", Area::Receipt, &kReceipt},
    {"900406", Area::ChipCard, &kChipCard},
};

} // namespace

// Reads the name at the enumerator's position; for example, Area::CardLookup has value 3 and
// yields "card lookup".
std::string_view areaName(Area area)
{
    return kAreaNames[static_cast<std::size_t>(area)];
}

// Hands out a view of the constant kIndex. The span stays valid for the whole program because the
// array has static storage.
std::span<const ProjectIndexEntry> projectIndex()
{
    return kIndex;
}

// Likewise for kTables: a read-only view of the table pointers, in their listed order.
std::span<const ProjectRuleTable *const> projectRuleTables()
{
    return kTables;
}

// Collects one code per index entry, so "021119", which has eight entries, is pushed eight times
// before deduplication.
std::vector<std::string_view> indexedProjectCodes()
{
    std::vector<std::string_view> codes;
    for (const ProjectIndexEntry &entry : kIndex)
        codes.push_back(entry.projectCode);
    // std::unique only drops adjacent repeats, so the sort must come first; it also makes the
    // result ordered whatever the order of kIndex.
    std::sort(codes.begin(), codes.end());
    // unique moves the kept codes to the front and returns the new end; erase then drops the
    // leftover tail.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// Tests the code against every group in kGroups order, independently of the index, so an unindexed
// code such as "650999" still reports "65-series". A code in no group gives an empty vector.
std::vector<std::string_view> projectGroupsOf(std::string_view projectCode)
{
    // The group names are views of string literals in kGroups, so they outlive this call.
    std::vector<std::string_view> groups;
    for (const ProjectGroup &group : kGroups)
        if (group.contains(projectCode))
            groups.push_back(group.name);
    return groups;
}

// Builds the report line by line: the header, each group, then one line per index entry with this
// code, in kIndex order. For "900404" that means two group lines and two area lines, naming the
// token table and the card lookup table.
std::string describeProjectCode(std::string_view projectCode)
{
    // The header line is written for any input, even one the index lacks or the empty string.
    std::string text = "project " + std::string(projectCode) + "\n";
    for (std::string_view group : projectGroupsOf(projectCode))
        text += "  group: " + std::string(group) + "\n";
    // Set by the first matching entry. Without it the report could not tell an unknown code from a
    // known one, since the header and group lines appear either way.
    bool indexed = false;
    for (const ProjectIndexEntry &entry : kIndex) {
        // Exact text comparison, so "90040" or "900404 " matches no entry.
        if (entry.projectCode != projectCode)
            continue;
        indexed = true;
        // Area and table can differ: "120212" in the customer view area points at the card lookup
        // table. A code with two tables for one area, like "100001" in the customer view, gets two
        // lines with the same area name.
        text += "  " + std::string(areaName(entry.area)) + ": " + std::string(entry.table->subsystem) + " ("
                + std::string(entry.table->file) + ")\n";
    }
    // For example, "123456" matches no entry and no group, so its report is just "project 123456"
    // followed by this line.
    if (!indexed)
        text += "  not in the index\n";
    return text;
}

} // namespace projects
