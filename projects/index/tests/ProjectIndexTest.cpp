#include <ProjectGroups.h>
#include <ProjectIndex.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {

using projects::describeProjectCode;
using projects::indexedProjectCodes;
using projects::tablesTreating;

// The codes the terminal treats specially, as the operator's project-code index lists them.
constexpr std::string_view kIndexedCodes[] = {
    "010424", "020704", "021119", "021120", "021220", "060130", "080202", "090130", "090211", "090404",
    "090915", "100001", "100298", "100611", "101216", "102014", "102022", "102026", "102027", "102029",
    "102036", "102038", "102039", "102042", "102051", "102064", "102069", "102080", "102083", "105001",
    "120212", "120629", "120710", "120809", "121023", "121227", "130111", "130128", "130131", "130308",
    "130318", "130327", "130411", "131016", "140107", "140110", "140513", "140818", "140819", "141103",
    "181016", "300002", "300019", "300020", "300024", "300043", "650101", "650104", "650106", "650116",
    "650121", "800002", "880428", "900404", "900405", "900406",
};

// Codes whose subsystem has no table here yet (none at present). When a table names one, it
// leaves this list.
constexpr std::array<std::string_view, 0> kNotYetInATable{};

bool notYetInATable(std::string_view code)
{
    return std::find(std::begin(kNotYetInATable), std::end(kNotYetInATable), code) != std::end(kNotYetInATable);
}

std::set<std::string> subsystemsTreating(std::string_view code)
{
    std::set<std::string> subsystems;
    for (const projects::ProjectRuleTable *table : tablesTreating(code))
        subsystems.emplace(table->subsystem);
    return subsystems;
}

TEST(ProjectIndex, KnowsEveryCodeOfTheOperatorsIndex)
{
    for (std::string_view code : kIndexedCodes) {
        if (notYetInATable(code))
            EXPECT_TRUE(tablesTreating(code).empty()) << code << " is in a table now: drop it from kNotYetInATable";
        else
            EXPECT_FALSE(tablesTreating(code).empty()) << code << " is named by no table";
    }
}

TEST(ProjectIndex, EveryCodeATableNamesIsSixDigits)
{
    const std::vector<std::string_view> codes = indexedProjectCodes();
    ASSERT_FALSE(codes.empty());
    for (std::string_view code : codes)
        EXPECT_TRUE(code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << '"' << code << '"';
}

TEST(ProjectIndex, ListsTheSubsystemsThatTreatACode)
{
    const struct {
        std::string_view code;
        std::set<std::string> subsystems;
    } cases[] = {
        {"900405",
         {"terminal settings", "main loop", "card lookup", "customer view", "employee log-in", "booking deviations",
          "receipt", "chip card"}},
        {"300043", {"card lookup token: card-code trimming", "card lookup"}},
        {"140513", {"card lookup"}}, // only as the project 090915 is looked up under
        {"102027", {"level after booking"}},
        {"650101", {"booking deviations", "card input"}},
        {"140818", {"main loop", "customer panel layout", "customer records"}},
        {"102022", {"reward header"}},
        {"130111", {"card printing"}},
        {"999999", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(subsystemsTreating(c.code), c.subsystems) << c.code;
}

TEST(ProjectIndex, DescribesACodeWithItsGroupsAndFiles)
{
    EXPECT_EQ(describeProjectCode("900404"), "project 900404\n"
                                             "  group: begins with 9\n"
                                             "  group: begins with 90\n"
                                             "  card lookup token: card-code trimming (protocol/TokenForms.cpp)\n"
                                             "  card lookup (terminal/cards/CardProjectRules.cpp)\n");
    EXPECT_EQ(describeProjectCode("123456"), "project 123456\n  no table names this code\n");
}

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
