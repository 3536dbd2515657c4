/*
 * Checks the project index against the operator's index, which is written out here as data. The
 * tests cover matching code/area pairs, every entry backed by its table, every table code indexed,
 * single-table ownership for a few areas, the describe output, and the group predicates.
 * operatorsPairs and tableNames turn both sides into comparable values. The tests only read the
 * constant index and need no setup or order.
 */
#include <ProjectGroups.h>
#include <ProjectIndex.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

namespace {

using projects::Area;
using projects::projectIndex;

// The operator's project-code index: the codes the terminal treats specially and the areas each
// one changes, line by line as the operator keeps it.
struct OperatorsLine {
    std::initializer_list<std::string_view> codes;
    std::initializer_list<Area> areas;
};

// Each line gives codes that share one set of areas. operatorsPairs flattens the lines, so how
// codes are grouped into lines does not affect the tests.
const OperatorsLine kOperatorsIndex[] = {
    {{"120710", "130308"}, {Area::MainLoop}},
    {{"090915", "100611", "120809", "140107", "140513"}, {Area::CardLookup}},
    {{"102022", "102026", "102036", "105001"}, {Area::CustomerView}},
    {{"020704", "090211", "100298", "101216"}, {Area::Booking}},
    {{"102027"}, {Area::VisitsAndRewards}},
    {{"102014"}, {Area::CustomerData}},
    {{"102029"}, {Area::ProjectRules}},
    {{"120629", "140110"}, {Area::CardInput}},
    {{"130111"}, {Area::CardPrinting}},
    {{"880428"}, {Area::ChipCard}},
    {{"300043", "900404"}, {Area::RequestToken, Area::CardLookup}},
    {{"121023"}, {Area::TerminalSettings, Area::Localisation}},
    {{"140818", "140819"}, {Area::MainLoop, Area::CustomerData}},
    {{"300002"}, {Area::CardLookup, Area::CustomerView}},
    {{"010424"}, {Area::CardLookup, Area::Booking}},
    {{"130131"}, {Area::CardLookup, Area::CardInput}},
    {{"080202"}, {Area::CardLookup, Area::ChipCard}},
    {{"102038", "102039", "102042", "102083", "300020"}, {Area::CustomerView, Area::VisitsAndRewards}},
    {{"100001", "102051", "102064", "102069", "121227"}, {Area::CustomerView, Area::CustomerData}},
    {{"021220"}, {Area::AmountEntry, Area::Booking}},
    {{"650101", "650104", "650116"}, {Area::AmountEntry, Area::CardInput}},
    {{"650106"}, {Area::Booking, Area::SpecialDialogs}},
    {{"650121"}, {Area::Booking, Area::ProjectRules}},
    {{"130327"}, {Area::Booking, Area::AboutBox}},
    {{"090130"}, {Area::TerminalSettings, Area::Booking, Area::ChipCard}},
    {{"060130"}, {Area::TerminalSettings, Area::CustomerData, Area::ChipCard}},
    {{"090404"}, {Area::MainLoop, Area::Booking, Area::SpecialDialogs}},
    {{"130128"}, {Area::CardLookup, Area::AmountEntry, Area::ProductBarcodes}},
    {{"120212"}, {Area::CustomerView, Area::Booking, Area::GiftCards}},
    {{"300024", "800002"}, {Area::TerminalSettings, Area::CustomerView, Area::Booking, Area::CustomerData}},
    {{"300019"}, {Area::CardLookup, Area::Booking, Area::GiftCards, Area::Receipt}},
    {{"131016"}, {Area::CardLookup, Area::Booking, Area::DepositAndTill, Area::CardInput}},
    {{"130318"}, {Area::CustomerView, Area::Booking, Area::ProjectRules, Area::Receipt}},
    {{"141103"},
     {Area::TerminalSettings, Area::MainLoop, Area::AmountEntry, Area::CustomerSearch, Area::ProjectRules}},
    {{"102080"},
     {Area::TerminalSettings, Area::CustomerView, Area::AmountEntry, Area::VisitsAndRewards, Area::CustomerData}},
    {{"130411"}, {Area::MainLoop, Area::CustomerData, Area::CustomerSearch, Area::Receipt, Area::CardPrinting}},
    {{"181016"}, {Area::CustomerView, Area::AmountEntry, Area::Booking, Area::ProjectRules, Area::Receipt}},
    {{"021120"},
     {Area::TerminalSettings, Area::MainLoop, Area::CardLookup, Area::Booking, Area::CustomerSearch,
      Area::ProjectRules, Area::CasinoDayParts}},
    {{"900406"},
     {Area::CardLookup, Area::CustomerView, Area::AmountEntry, Area::Booking, Area::GiftCards, Area::Receipt,
      Area::ChipCard}},
    {{"021119"},
     {Area::TerminalSettings, Area::MainLoop, Area::CardLookup, Area::Booking, Area::CustomerSearch,
      Area::AppDataAndMail, Area::ProjectRules, Area::CasinoDayParts}},
    {{"900405"},
     {Area::TerminalSettings, Area::MainLoop, Area::CardLookup, Area::CustomerView, Area::Booking, Area::GiftCards,
      Area::CustomerData, Area::EmployeeLogin, Area::DepositAndTill, Area::CardInput, Area::Receipt,
      Area::ChipCard}},
};

using Pair = std::pair<std::string, std::string>; // code, area name

// Expands each line into the cross product of its codes and areas; for example, {"300024",
// "800002"} with four areas gives eight pairs. Areas are stored by printed name so that failure
// messages read plainly.
std::set<Pair> operatorsPairs()
{
    std::set<Pair> pairs;
    for (const OperatorsLine &line : kOperatorsIndex)
        for (std::string_view code : line.codes)
            for (Area area : line.areas)
                pairs.emplace(code, projects::areaName(area));
    return pairs;
}

// Asks the table for its codes afresh on each call and checks that the exact code text is among
// them.
bool tableNames(const projects::ProjectRuleTable &table, std::string_view code)
{
    const std::vector<std::string_view> codes = table.codes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Compares code/area pairs only, as sets, in both directions, so both an entry missing from the
// index and an entry the operator lacks are reported. Tables are ignored here, so "100001" in the
// customer view, indexed at two tables, counts as one pair.
TEST(ProjectIndex, HoldsExactlyThePairsOfTheOperatorsIndex)
{
    std::set<Pair> indexed;
    for (const projects::ProjectIndexEntry &entry : projectIndex())
        indexed.emplace(entry.projectCode, projects::areaName(entry.area));
    const std::set<Pair> expected = operatorsPairs();
    for (const Pair &pair : expected)
        EXPECT_TRUE(indexed.contains(pair)) << pair.first << " (" << pair.second << ") is missing";
    // This reverse direction catches an index entry with a wrong code or area.
    for (const Pair &pair : indexed)
        EXPECT_TRUE(expected.contains(pair)) << pair.first << " (" << pair.second << ") is not the operator's";
}

// For each index entry, the table it points at must itself name that code, so an entry cannot send
// a reader to a table without the exception.
TEST(ProjectIndex, EachEntryPointsAtATableThatKeepsItsCode)
{
    for (const projects::ProjectIndexEntry &entry : projectIndex()) {
        // ASSERT stops this test before a null table would be dereferenced below.
        ASSERT_NE(entry.table, nullptr) << entry.projectCode;
        EXPECT_TRUE(tableNames(*entry.table, entry.projectCode))
            << entry.projectCode << " (" << projects::areaName(entry.area) << "): " << entry.table->file
            << " does not name it";
    }
}

// Walks every table from projectRuleTables, not just those the index uses. Each table must name at
// least one code, each code must be six ASCII digits, and some entry must pair that code with this
// very table.
TEST(ProjectIndex, EveryCodeATableKeepsIsIndexedAtThatTable)
{
    // A table that treats a code the index does not send there is an exception nobody can find.
    for (const projects::ProjectRuleTable *table : projects::projectRuleTables()) {
        const std::vector<std::string_view> codes = table->codes();
        ASSERT_FALSE(codes.empty()) << table->file;
        for (std::string_view code : codes) {
            // Checks characters by range so that only '0' to '9' pass; for example, "90040a" or a
            // five-digit code fails.
            const bool sixDigits =
                code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
            EXPECT_TRUE(sixDigits) << table->file << ": \"" << code << '"';
            const auto entries = projectIndex();
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const projects::ProjectIndexEntry &e) {
                // Pointer comparison: the entry must point at this table object, not merely at one
                // with the same file.
                return e.projectCode == code && e.table == table;
            })) << code << " in " << table->file << " has no entry";
        }
    }
}

// For each case, gathers the distinct files of all entries with that code and area, and expects
// exactly one: the named file. Then the settings table must not name 141103 at all.
TEST(ProjectIndex, OneTableKeepsTheMergeButtonAndTheEventLabelIsASetting)
{
    // The balance-merge button of 141103 lives with the customer records, not in the settings too;
    // the casino projects' event label is a setting.
    const struct {
        std::string_view code;
        Area area;
        std::string_view file;
    } cases[] = {
        {"141103", Area::TerminalSettings, "customers/CustomerRules.cpp"},
        {"021119", Area::TerminalSettings, "terminal/settings/ProjectSettingOverrides.cpp"},
        {"021120", Area::TerminalSettings, "terminal/settings/ProjectSettingOverrides.cpp"},
        {"021119", Area::CasinoDayParts, "projects/rules/ProjectRuleTable.cpp"},
        {"130128", Area::ProductBarcodes, "terminal/cards/CardProjectRules.cpp"},
    };
    for (const auto &c : cases) {
        // A set, so two entries pointing at the same file count once; the file strings are
        // compared, not the table pointers.
        std::set<std::string_view> files;
        for (const projects::ProjectIndexEntry &entry : projectIndex())
            if (entry.projectCode == c.code && entry.area == c.area)
                files.insert(entry.table->file);
        EXPECT_EQ(files, std::set<std::string_view>{c.file}) << c.code << " " << projects::areaName(c.area);
    }
    for (const projects::ProjectRuleTable *table : projects::projectRuleTables())
        if (table->file == "terminal/settings/ProjectSettingOverrides.cpp") {
            EXPECT_FALSE(tableNames(*table, "141103"));
        }
}

// Exact text, so this test fixes the group order, the area line order and the file paths. "123456"
// covers the unindexed case.
TEST(ProjectIndex, DescribesACodeWithItsGroupsAreasAndFiles)
{
    EXPECT_EQ(projects::describeProjectCode("900404"),
              "project 900404\n"
              "  group: begins with 9\n"
              "  group: begins with 90\n"
              "  request token and field scrambling: card lookup token: card-code trimming (protocol/TokenForms.cpp)\n"
              "  card lookup: card lookup (terminal/cards/CardProjectRules.cpp)\n");
    EXPECT_EQ(projects::describeProjectCode("123456"), "project 123456\n  not in the index\n");
}

// Covers length for the 65-series ("65010" and "6501011" fail), the 9/90 overlap ("900405" is in
// both, "912345" only in 9), a 9 in second place ("090130"), and the empty string, which matches
// none.
TEST(ProjectGroups, ComparesTheCodeAsText)
{
    const struct {
        std::string_view code;
        bool sixtyFive, nine, ninety;
    } cases[] = {
        {"650101", true, false, false}, {"65010", false, false, false}, {"6501011", false, false, false},
        {"900405", false, true, true},  {"912345", false, true, false}, {"090130", false, false, false},
        {"", false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(projects::isSixtyFiveSeries(c.code), c.sixtyFive) << c.code;
        EXPECT_EQ(projects::isNineSeries(c.code), c.nine) << c.code;
        EXPECT_EQ(projects::isNinetySeries(c.code), c.ninety) << c.code;
    }
}

} // namespace
