#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// The customer columns a search may name: the terminal's criterion names, which are the column
// names of the operator's customer table.
enum class SearchColumn { Name, FirstLetters, NameAdd, FirstName, Gender, BirthDate, Street, StreetNumber,
                          Postcode, City, Email, Reference };

struct SearchCondition {
    SearchColumn column = SearchColumn::Name;
    bool contains = false; // else equals
    std::string value;     // unquoted; a birth date as "yyyy-mm-dd"
};

// The search filter the terminal sends. It is written in the operator's query language, but the
// service never runs it: it reads it by a fixed grammar into these conditions, and anything
// else is refused. One line each:
//   select ####<anything>                      head line (the service picks its own query)
//   [and] upper(customer.<col>) like "%<v>%"   contains, without regard to case
//   [and] customer.<col> = <digits>            gender, house number
//   [and] [upper(]customer.<col>[)] = "<v>"    birth date ("mm-dd-yyyy"), reference
//   select ****=<digits>                       card number (a line of its own, nothing else)
// Keywords and function names in any case; "customer." may be left out; a double quote inside a
// value is doubled.
struct SearchFilter {
    std::optional<long long> cardNumber;
    std::vector<SearchCondition> conditions;
};

inline constexpr std::size_t kMaxSearchConditions = 16;
inline constexpr std::size_t kMaxSearchValueLength = 100;

std::optional<SearchFilter> parseSearchFilter(std::string_view text);

// The terminal's criterion name of a column ("name", "id__gender", ...).
std::string_view criterionName(SearchColumn column);

} // namespace central
