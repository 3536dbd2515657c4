/*
 * Parses the extended-search text, shaped like an SQL select, into a SearchFilter. The first
 * non-blank line picks the form. "select **** = <digits>" alone asks for one card number, while
 * "select ####" is followed by one condition per line. Cursor consumes each line from the front.
 * condition reads an optional "and", then a column from kColumns (optionally prefixed "customer."
 * and wrapped in upper( )), then the comparison that column's rule allows. Any line that does not
 * parse makes the whole filter fail.
 */
#include "SearchFilter.h"

#include "Dates.h"
#include "IniFile.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace central {
namespace {

// Contains is `like "%text%"`, EqualsNumber is `= 123` and EqualsQuoted is `= "text"`.
enum class Comparison { Contains, EqualsNumber, EqualsQuoted };

struct ColumnRule {
    SearchColumn column;
    std::string_view name;
    Comparison comparison;
};

// Names are matched case-insensitively; criterionName looks up this same table the other way
// round.
constexpr std::array<ColumnRule, 12> kColumns = {{
    {SearchColumn::Name, "name", Comparison::Contains},
    {SearchColumn::FirstLetters, "firstletters", Comparison::Contains},
    {SearchColumn::NameAdd, "nameadd", Comparison::Contains},
    {SearchColumn::FirstName, "firstname", Comparison::Contains},
    {SearchColumn::Gender, "id__gender", Comparison::EqualsNumber},
    {SearchColumn::BirthDate, "date_birth", Comparison::EqualsQuoted},
    {SearchColumn::Street, "street", Comparison::Contains},
    {SearchColumn::StreetNumber, "streetnbr", Comparison::EqualsNumber},
    {SearchColumn::Postcode, "postcode", Comparison::Contains},
    {SearchColumn::City, "city", Comparison::Contains},
    {SearchColumn::Email, "emailaddress", Comparison::Contains},
    {SearchColumn::Reference, "reference", Comparison::EqualsQuoted},
}};

// Only blank and tab count as space; CR and LF never reach a Cursor because nonEmptyLines splits
// at them.
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the text from the front of `rest`.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_rest(text) {}

    void skipSpace()
    {
        while (!m_rest.empty() && isSpace(m_rest.front()))
            m_rest.remove_prefix(1);
    }
    // A word or symbol, without regard to case.
    bool take(std::string_view word)
    {
        skipSpace();
        if (m_rest.size() < word.size() || !protocol::equalsIgnoringCase(m_rest.substr(0, word.size()), word))
            return false;
        m_rest.remove_prefix(word.size());
        return true;
    }
    // A keyword followed by a blank.
    bool takeKeyword(std::string_view word)
    {
        // The character right after the word must be a blank. So "andname" is not taken as "and",
        // and a keyword at the very end of the line is not taken.
        skipSpace();
        if (m_rest.size() <= word.size() || !isSpace(m_rest[word.size()]))
            return false;
        return take(word);
    }
    std::string_view identifier()
    {
        skipSpace();
        std::size_t n = 0;
        // Takes letters, digits and '_' only. It gives an empty view when none follow, and then
        // only the leading blanks are consumed.
        while (n < m_rest.size() && (std::isalnum(static_cast<unsigned char>(m_rest[n])) || m_rest[n] == '_'))
            ++n;
        const std::string_view word = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        return word;
    }
    std::optional<std::string> quoted()
    {
        skipSpace();
        if (m_rest.empty() || m_rest.front() != '"')
            return std::nullopt;
        std::string value;
        // A doubled quote stands for one quote, so `"a""b"` gives a"b. Without a closing quote the
        // result is empty and the cursor stays at the opening quote.
        for (std::size_t i = 1; i < m_rest.size(); ++i) {
            if (m_rest[i] != '"') {
                value.push_back(m_rest[i]);
                continue;
            }
            if (i + 1 < m_rest.size() && m_rest[i + 1] == '"') {
                value.push_back('"');
                ++i;
                continue;
            }
            m_rest.remove_prefix(i + 1);
            return value;
        }
        return std::nullopt;
    }
    std::string_view digits()
    {
        skipSpace();
        std::size_t n = 0;
        while (n < m_rest.size() && m_rest[n] >= '0' && m_rest[n] <= '9')
            ++n;
        const std::string_view number = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        return number;
    }
    bool atEnd()
    {
        skipSpace();
        return m_rest.empty();
    }

private:
    std::string_view m_rest;
};

const ColumnRule *columnNamed(std::string_view name)
{
    for (const ColumnRule &rule : kColumns)
        if (protocol::equalsIgnoringCase(rule.name, name))
            return &rule;
    return nullptr;
}

// "[upper(]customer.<col>[)]" : the column and whether upper() was around it.
const ColumnRule *qualifiedColumn(Cursor &cursor, bool &upper)
{
    upper = cursor.take("upper(");
    // probe looks ahead on a copy. When "customer" is not followed by ".", nothing is consumed,
    // and "customer" is then read as a column name, which no rule has.
    Cursor probe = cursor;
    const std::string_view first = probe.identifier();
    if (protocol::equalsIgnoringCase(first, "customer") && probe.take("."))
        cursor = probe;
    const ColumnRule *rule = columnNamed(cursor.identifier());
    if (upper && !cursor.take(")"))
        return nullptr;
    return rule;
}

std::optional<SearchCondition> condition(std::string_view line)
{
    Cursor cursor(line);
    // The leading "and" is optional, so the first condition may go without it.
    cursor.takeKeyword("and");
    bool upper = false;
    const ColumnRule *rule = qualifiedColumn(cursor, upper);
    if (!rule)
        return std::nullopt;
    SearchCondition result;
    result.column = rule->column;
    if (rule->comparison == Comparison::Contains) {
        if (!cursor.takeKeyword("like"))
            return std::nullopt;
        const auto value = cursor.quoted();
        // The value needs at least three characters with '%' at both ends, and those two are
        // stripped. So `"%abc%"` searches for "abc", `"%%"` is refused, and a '%' inside is kept
        // as text.
        if (!value || value->size() < 3 || value->front() != '%' || value->back() != '%')
            return std::nullopt;
        result.contains = true;
        result.value = value->substr(1, value->size() - 2);
    } else {
        if (!cursor.take("="))
            return std::nullopt;
        if (rule->comparison == Comparison::EqualsNumber) {
            result.value = std::string(cursor.digits());
            if (!isDigits(result.value))
                return std::nullopt;
        } else {
            const auto value = cursor.quoted();
            if (!value)
                return std::nullopt;
            result.value = *value;
            // A birth date is read month first and stored as the day that isoDayFrom gives; a text
            // that is not a date refuses the condition.
            if (rule->column == SearchColumn::BirthDate) {
                const auto day = isoDayFrom(*value, DayOrder::MonthFirst);
                if (!day)
                    return std::nullopt;
                result.value = *day;
            }
        }
    }
    // Leftover text after the value, an empty value such as `""`, or a value longer than
    // kMaxSearchValueLength refuses the condition.
    if (!cursor.atEnd() || result.value.empty() || result.value.size() > kMaxSearchValueLength)
        return std::nullopt;
    return result;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // CR and LF each end a line, so CR LF leaves an empty line between them, which is dropped
        // along with the other blank lines.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && isSpace(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isSpace(line.back()))
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

std::optional<SearchFilter> parseSearchFilter(std::string_view text)
{
    const std::vector<std::string_view> lines = nonEmptyLines(text);
    if (lines.empty())
        return std::nullopt;
    SearchFilter filter;
    Cursor head(lines.front());
    if (head.takeKeyword("select") && head.take("****") && head.take("=")) {
        const std::string_view number = head.digits();
        // The card-number form must be the only line. At most 18 digits always fit a long long, so
        // stoll cannot overflow.
        if (lines.size() != 1 || !isDigits(number) || number.size() > 18 || !head.atEnd())
            return std::nullopt;
        filter.cardNumber = std::stoll(std::string(number));
        return filter;
    }
    // A fresh Cursor rereads the first line, because head may already have consumed part of it.
    Cursor select(lines.front());
    if (!select.takeKeyword("select") || !select.take("####"))
        return std::nullopt;
    // lines is not empty here, so lines.size() - 1 is the number of conditions; "select ####"
    // alone gives a filter with no conditions.
    if (lines.size() - 1 > kMaxSearchConditions)
        return std::nullopt;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto parsed = condition(lines[i]);
        if (!parsed)
            return std::nullopt;
        filter.conditions.push_back(std::move(*parsed));
    }
    return filter;
}

std::string_view criterionName(SearchColumn column)
{
    for (const ColumnRule &rule : kColumns)
        if (rule.column == column)
            return rule.name;
    return {};
}

} // namespace central
