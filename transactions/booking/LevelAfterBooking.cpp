/*
 * Turns a booking's new balance or total spent into the level percentage text shown after a
 * booking, using one table of tier lists per project. ShowLevelAfterBooking takes the first row
 * that matches the project code and organisation, and picks the value that row names. It looks the
 * percentage up in the row's tiers and builds prefix, number and "%". levelAfterBookingCodes lists
 * the codes the table names.
 */
#include "LevelAfterBooking.h"

#include <ProjectCodeList.h>

#include <array>
#include <span>

namespace transactions {
namespace {

// A tier applies when the value is above its threshold; tiers are listed from the highest.
struct Tier {
    long long above;
    int percentage;
};

enum class Source { NewBalance, TotalSpent };

struct LevelRow {
    std::string_view projectCode;
    std::optional<int> organisation; // nothing: any organisation not listed before
    Source source;
    std::span<const Tier> tiers;
    int lowest;
    const char16_t *prefix;
    LevelText::Target target = LevelText::Target::CardHeader;
    bool customerPercentageWins = false; // the customer's own percentage, when above 0, is shown
};

constexpr std::array<Tier, 1> k102027Organisation1{{{8000000, 10}}};
constexpr std::array<Tier, 3> k102027Organisation2{{{10000000, 20}, {8000000, 15}, {5000000, 10}}};
constexpr std::array<Tier, 2> k102039{{{500000, 15}, {100000, 10}}};
constexpr std::array<Tier, 4> k102038{{{25000000, 20}, {15000000, 15}, {5000000, 10}, {2500000, 5}}};
constexpr std::array<Tier, 1> k102042{{{5000000, 10}}};
constexpr std::array<Tier, 4> k102080{{{2500000, 25}, {1500000, 20}, {1000000, 15}, {500000, 10}}};
constexpr std::array<Tier, 7> k300020{
    {{1200000, 30}, {800000, 25}, {400000, 22}, {200000, 20}, {100000, 17}, {50000, 15}, {20000, 12}}};

constexpr char16_t kReached[] = u"Ostvareni: ";
constexpr char16_t kCredit[] = u"Dobroimetje: ";

// Row order matters: the first match wins, so a project's organisation rows stand before its
// catch-all row. Project 102027 at organisation 3 reaches the row without tiers, whose lowest is
// 0, and shows "Ostvareni: 0%".
const std::array kLevels = {
    LevelRow{"102027", 1, Source::NewBalance, k102027Organisation1, 5, kReached},
    LevelRow{"102027", 2, Source::NewBalance, k102027Organisation2, 5, kReached},
    LevelRow{"102027", std::nullopt, Source::NewBalance, {}, 0, kReached},
    LevelRow{"102039", std::nullopt, Source::TotalSpent, k102039, 5, kReached},
    LevelRow{"102038", std::nullopt, Source::TotalSpent, k102038, 1, kReached},
    LevelRow{"102042", std::nullopt, Source::TotalSpent, k102042, 5, kReached},
    LevelRow{"102080", std::nullopt, Source::TotalSpent, k102080, 5, kReached, LevelText::Target::Header, true},
    LevelRow{"300020", std::nullopt, Source::TotalSpent, k300020, 10, kCredit},
};

// Tiers are tried from the highest, and the comparison is strict. Example with 102039: 500000
// spent is not above 500000 but is above 100000, giving 10; 100000 or less falls through to the
// lowest, 5.
int percentageOf(const LevelRow &row, long long value)
{
    for (const Tier &tier : row.tiers)
        if (value > tier.above)
            return tier.percentage;
    return row.lowest;
}

} // namespace

std::optional<LevelText> ShowLevelAfterBooking(std::string_view projectCode, const LevelInputs &in)
{
    for (const LevelRow &row : kLevels) {
        if (row.projectCode != projectCode || (row.organisation && *row.organisation != in.organisation))
            continue;
        const long long value = row.source == Source::NewBalance ? in.newBalance : in.totalSpent;
        // With customerPercentageWins, a customer percentage above 0 replaces the tier lookup
        // entirely.
        const int percentage = row.customerPercentageWins && in.customerPercentage > 0 ? in.customerPercentage
                                                                                        : percentageOf(row, value);
        return LevelText{row.target, QString::fromUtf16(row.prefix) + QString::number(percentage) + u'%'};
    }
    return std::nullopt;
}

std::vector<std::string_view> levelAfterBookingCodes()
{
    return projects::projectCodesOf(kLevels, &LevelRow::projectCode);
}

} // namespace transactions
