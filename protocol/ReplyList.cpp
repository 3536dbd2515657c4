/*
 * Parses service replies and similar text into lines and reads values from them. ParseReply splits
 * text into lines. ReplyList answers each lookup by scanning for the first line whose part before
 * '=' matches the key without regard to case. The integer readers layer optional unscrambling and
 * range checks over that value. readWhole is the single number parser behind readInt, readLongLong
 * and toIntDefault.
 */
#include "ReplyList.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace protocol {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isBlank(char c)
{
    // NUL counts as blank as well, so text padded with '\0' trims like text padded with spaces.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0';
}

} // namespace

std::string trimmed(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    // "  12\r\n" trims to "12"; all-blank text gives an empty string.
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

namespace {

template <typename Number>
std::optional<Number> readWhole(std::string_view text)
{
    const std::string t = trimmed(text);
    std::string_view digits = t;
    // from_chars reads a '-' itself but no '+': a '+' goes when a digit follows it.
    if (digits.size() > 1 && digits.front() == '+' && std::isdigit(static_cast<unsigned char>(digits[1])))
        digits.remove_prefix(1);
    Number value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole trimmed text must be the number: "12a" fails on end, "" fails, and a value past
    // the type's range fails with result_out_of_range.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> readInt(std::string_view text, IntRange range)
{
    const std::optional<int> value = readWhole<int>(text);
    // Both bounds are inclusive; with {0, 9}, "9" reads as 9 and "10" gives nothing.
    if (!value || *value < range.min || *value > range.max)
        return std::nullopt;
    return value;
}

std::optional<long long> readLongLong(std::string_view text)
{
    return readWhole<long long>(text);
}

int toIntDefault(std::string_view text, int defaultValue, IntRange range)
{
    return readInt(text, range).value_or(defaultValue);
}

ReplyList::ReplyList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

std::string ReplyList::text() const
{
    std::string out;
    for (const std::string &line : m_lines) {
        out += line;
        // Every line, the last included, ends with CRLF.
        out += "\r\n";
    }
    return out;
}

const std::string *ReplyList::find(std::string_view key) const
{
    for (const std::string &line : m_lines) {
        const std::size_t eq = line.find('=');
        // The key part is compared untrimmed, so "KEY =1" matches "KEY " but not "KEY"; lines
        // without '=' never match.
        if (eq != std::string::npos && equalsIgnoringCase(std::string_view(line).substr(0, eq), key))
            return &line;
    }
    return nullptr;
}

bool ReplyList::contains(std::string_view key) const
{
    return find(key) != nullptr;
}

std::string ReplyList::value(std::string_view key) const
{
    const std::string *line = find(key);
    // Everything after the first '=', untrimmed; a missing key gives an empty string, so only
    // contains tells a missing key from an empty value.
    return line ? line->substr(line->find('=') + 1) : std::string();
}

std::string ReplyList::unscrambled(std::string_view key, const Scrambler &scrambler) const
{
    // A missing key unscrambles the empty string, which yields an empty result.
    return scrambler.Unscramble(value(key));
}

int ReplyList::integer(std::string_view key, int defaultValue, IntRange range) const
{
    return toIntDefault(value(key), defaultValue, range);
}

long long ReplyList::unscrambledLongInteger(std::string_view key, const Scrambler &scrambler,
                                            long long defaultValue) const
{
    // Empty or non-numeric unscrambled text gives the default.
    return readLongLong(unscrambled(key, scrambler)).value_or(defaultValue);
}

int ReplyList::unscrambledInteger(std::string_view key, const Scrambler &scrambler, int defaultValue,
                                  IntRange range) const
{
    return toIntDefault(unscrambled(key, scrambler), defaultValue, range);
}

ReplyList ParseReply(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR, LF and CRLF each end a line: "a\r\nb\nc" gives "a", "b", "c", while "a\r\r" gives
        // "a" and an empty line.
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A last line without a terminator is kept; text that ends with a terminator adds no empty
    // line.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return ReplyList(std::move(lines));
}

bool IsErrorReply(const ReplyList &reply)
{
    if (reply.lines().empty())
        return false;
    std::string first = reply.lines().front();
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matches anywhere in the first line, so "Error=12" and "result error=x" both count; later
    // lines are never examined.
    return first.find("error=") != std::string::npos;
}

std::string ErrorCode(const ReplyList &reply)
{
    if (reply.lines().empty())
        return {};
    const std::string first = trimmed(reply.lines().front());
    const std::size_t eq = first.find('=');
    // A first line "ERROR=12 " gives "12"; a first line without '=' gives an empty code.
    return eq == std::string::npos ? std::string() : first.substr(eq + 1);
}

} // namespace protocol
