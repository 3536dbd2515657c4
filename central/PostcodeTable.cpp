/*
 * Checks the uploaded postcode file and turns it into PostcodeRange values, or returns the first
 * problem found with its 1-based line. parsePostcodeCsv walks the text line by line. It splits
 * each line with fields, checks the house numbers with houseNumber and converts the three texts
 * with storedText. Accepted ranges are kept in file order, with their line numbers in the parallel
 * vector lineOf. Only after every line has passed does a sorted list of indices look for
 * overlapping ranges of one postcode, so a format error is always reported before an overlap.
 */
#include "PostcodeTable.h"

#include "CustomerRequests.h"
#include "IniFile.h"
#include "ReplyList.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace central {
namespace {

constexpr std::size_t kFieldCount = 6;
constexpr long long kMaxHouseNumber = 99999;
// The limits count bytes of the converted text, which equals its count of characters because
// storedText writes one byte per character.
constexpr std::size_t kMaxStreetLength = 75;
constexpr std::size_t kMaxCityLength = 50;
constexpr std::size_t kMaxProvinceLength = 50;

// Splits at every ';' without trimming and keeps empty fields. "a;;b" gives three parts, a
// trailing ';' gives an empty last part, and a line without ';' is one part.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(';', start);
        parts.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// UTF-8 to Windows-1252 for the Latin-1 characters (the same bytes in both); nothing for a
// broken sequence, a character beyond Latin-1, a control character or "|".
std::optional<std::string> storedText(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        unsigned codePoint = b;
        // Only two-byte sequences pass: a 110xxxxx lead followed by a 10xxxxxx byte. Three- and
        // four-byte leads fail the mask, and a lead as the last byte has no follower.
        if (b >= 0x80) {
            if ((b & 0xE0) != 0xC0 || i + 1 >= utf8.size())
                return std::nullopt;
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Example: "é" is C3 A9, giving (0x03 << 6) | 0x29 = 0xE9, which is stored as the
            // single byte 0xE9.
            codePoint = ((b & 0x1Fu) << 6) | (next & 0x3Fu);
            ++i;
            // Code points below 0xA0 are refused too. This rules out overlong forms of ASCII and
            // the C1 controls 0x80 to 0x9F, whose bytes mean other characters in Windows-1252.
            if (codePoint < 0xA0 || codePoint > 0xFF)
                return std::nullopt;
        } else if (b < 0x20 || b == 0x7F || b == '|') {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(codePoint));
    }
    return protocol::trimmed(out);
}

std::optional<long long> houseNumber(std::string_view text)
{
    // Text that is not a number becomes -1 and fails the range check, and 0 is refused, so numbers
    // run from 1.
    const int value = protocol::toIntDefault(protocol::trimmed(text), -1);
    if (value < 1 || value > kMaxHouseNumber)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<std::vector<PostcodeRange>, PostcodeCsvError> parsePostcodeCsv(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom)
        text.remove_prefix(bom.size());

    std::vector<PostcodeRange> ranges;
    std::vector<std::size_t> lineOf;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // The loop stops at the end of the text, so a final newline adds no empty line. lineNumber
    // counts every line, blank and header lines included, so errors name the file's own line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (protocol::trimmed(line).empty())
            continue;
        // A header is only recognised while no range has been read. It must start with "postcode"
        // in any case and contain a ';', and a line whose first field reads as a postcode is kept
        // as data.
        if (ranges.empty() && lineOf.empty() && protocol::equalsIgnoringCase(line.substr(0, 8), "postcode")
            && line.find(';') != std::string_view::npos && !normalisedPostcode(fields(line)[0]))
            continue; // column names

        const auto error = [&](std::string message) { return PostcodeCsvError{lineNumber, std::move(message)}; };
        const std::vector<std::string_view> parts = fields(line);
        if (parts.size() != kFieldCount)
            return error("expected 6 fields separated by ';' (postcode;first;last;street;city;province), found "
                         + std::to_string(parts.size()));
        PostcodeRange range;
        const auto postcode = normalisedPostcode(protocol::trimmed(parts[0]));
        if (!postcode)
            return error("the postcode is not four digits and two letters (1234 AB)");
        range.postcode = *postcode;
        const auto first = houseNumber(parts[1]);
        const auto last = houseNumber(parts[2]);
        if (!first || !last || *first > *last)
            return error("the house numbers are not a range from 1 to 99999 (first not above last)");
        range.firstNumber = *first;
        range.lastNumber = *last;
        const auto street = storedText(parts[3]);
        const auto city = storedText(parts[4]);
        const auto province = storedText(parts[5]);
        if (!street || !city || !province)
            return error("a text holds a character outside Latin-1, a control character or '|' (or is not UTF-8)");
        if (street->empty() || street->size() > kMaxStreetLength)
            return error("the street is empty or longer than 75 characters");
        if (city->empty() || city->size() > kMaxCityLength)
            return error("the city is empty or longer than 50 characters");
        if (province->size() > kMaxProvinceLength)
            return error("the province is longer than 50 characters");
        range.street = *street;
        range.city = *city;
        range.province = *province;
        ranges.push_back(std::move(range));
        lineOf.push_back(lineNumber);
    }

    // Indices are sorted rather than the ranges themselves, so the result stays in file order and
    // lineOf stays aligned with it. Ties on the first number are broken by line number.
    std::vector<std::size_t> order(ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(ranges[a].postcode, ranges[a].firstNumber, lineOf[a])
            < std::tie(ranges[b].postcode, ranges[b].firstNumber, lineOf[b]);
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const PostcodeRange &before = ranges[order[i - 1]];
        const PostcodeRange &after = ranges[order[i]];
        if (before.postcode == after.postcode && after.firstNumber <= before.lastNumber)
            return PostcodeCsvError{std::max(lineOf[order[i - 1]], lineOf[order[i]]),
                                    "the house numbers overlap a range of the same postcode on line "
                                        + std::to_string(std::min(lineOf[order[i - 1]], lineOf[order[i]]))};
    }
    return ranges;
}

} // namespace central
