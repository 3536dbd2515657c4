#pragma once

#include "Scrambler.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace protocol {

// The values a number read from outside may take; the whole 32-bit range unless a reader says
// less (a value that later arithmetic would push past the range, a count that cannot be negative).
struct IntRange {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};

// A service reply read as KEY=value lines. Lookups compare keys without regard to case and
// take the first line that defines the key; a missing key reads as empty.
class ReplyList {
public:
    ReplyList() = default;
    explicit ReplyList(std::vector<std::string> lines);

    const std::vector<std::string> &lines() const { return m_lines; }
    std::string text() const;

    bool contains(std::string_view key) const;
    std::string value(std::string_view key) const;
    std::string unscrambled(std::string_view key, const Scrambler &scrambler) const;
    // Integer with a default for empty, non-numeric or out-of-range text.
    int integer(std::string_view key, int defaultValue, IntRange range = {}) const;
    int unscrambledInteger(std::string_view key, const Scrambler &scrambler, int defaultValue,
                           IntRange range = {}) const;
    // The same for values that may pass 32 bits (sums of money over a card's life).
    long long unscrambledLongInteger(std::string_view key, const Scrambler &scrambler, long long defaultValue) const;

private:
    const std::string *find(std::string_view key) const;

    std::vector<std::string> m_lines;
};

ReplyList ParseReply(std::string_view text);

// True when the first line, lower-cased, contains "error=".
bool IsErrorReply(const ReplyList &reply);
// Text after the first '=' of the trimmed first line.
std::string ErrorCode(const ReplyList &reply);

// The one integer reader for text from outside (replies, files, scanned and typed codes); it
// never throws. Surrounding blanks are ignored and one sign ('+' or '-') may lead; anything else
// that is not a decimal integer within `range` gives nothing.
std::optional<int> readInt(std::string_view text, IntRange range = {});
// The same with a default for text that is empty, not a number or out of range.
int toIntDefault(std::string_view text, int defaultValue, IntRange range = {});
// The same reading for 64-bit values.
std::optional<long long> readLongLong(std::string_view text);

std::string trimmed(std::string_view text);

} // namespace protocol
