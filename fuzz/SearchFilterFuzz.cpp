// The search filter of the search and link services, read by its grammar. A filter that reads
// is written back in the terminal's form and must read the same again.
#include "FuzzSupport.h"

#include <CustomerRequests.h>
#include <SearchFilter.h>

namespace {

// Wraps a value in double quotes and doubles each quote inside it; for example ab"c becomes
// "ab""c".
std::string quoted(const std::string &value)
{
    std::string out = "\"";
    for (const char c : value)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Writes a filter in the terminal's form: a card number gives one select line, otherwise a header
// line and one line per condition, each started by " and " and ended by CR LF.
std::string written(const central::SearchFilter &filter)
{
    if (filter.cardNumber)
        return "select ****=" + std::to_string(*filter.cardNumber) + "\r\n";
    std::string text = "select #### where\r\n";
    // A contains condition is written as an upper-case like with % on both sides; a birth date
    // stored as 1980-07-15 is written as "07-15-1980", a reference quoted, and any other value
    // bare.
    for (const central::SearchCondition &c : filter.conditions) {
        const std::string column = "customer." + std::string(central::criterionName(c.column));
        text += " and ";
        if (c.contains)
            text += "upper(" + column + ") like " + quoted("%" + c.value + "%");
        else if (c.column == central::SearchColumn::BirthDate)
            text += column + " = " + quoted(c.value.substr(5, 2) + "-" + c.value.substr(8, 2) + "-" + c.value.substr(0, 4));
        else if (c.column == central::SearchColumn::Reference)
            text += column + " = " + quoted(c.value);
        else
            text += column + " = " + c.value;
        text += "\r\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const protocol::Scrambler scrambler = fuzz::demoScrambler();
    const std::string_view text = fuzz::textOf(data, size);
    (void)central::unscrambledBody(text, scrambler);
    // Unscrambling the body is only exercised; the filter is parsed from the text as it came.
    const auto filter = central::parseSearchFilter(text);
    if (!filter)
        return 0;
    fuzz::require(filter->conditions.size() <= central::kMaxSearchConditions, "at most 16 conditions");
    for (const central::SearchCondition &c : filter->conditions)
        fuzz::require(!c.value.empty() && c.value.size() <= central::kMaxSearchValueLength, "values fit");
    // The written filter must parse again with the same card number and the same conditions in the
    // same order, so reading and writing agree.
    const auto again = central::parseSearchFilter(written(*filter));
    fuzz::require(again.has_value() && again->cardNumber == filter->cardNumber
                      && again->conditions.size() == filter->conditions.size(),
                  "a read filter written back reads again");
    // The loop does not run when the second parse failed, so it never indexes an empty result.
    for (std::size_t i = 0; again && i < again->conditions.size(); ++i)
        fuzz::require(again->conditions[i].value == filter->conditions[i].value
                          && again->conditions[i].column == filter->conditions[i].column,
                      "the same conditions");
    return 0;
}
