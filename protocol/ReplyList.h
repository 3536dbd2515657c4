#pragma once

#include "Scrambler.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace protocol {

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
    int integer(std::string_view key, int defaultValue) const;
    int unscrambledInteger(std::string_view key, const Scrambler &scrambler, int defaultValue) const;

private:
    const std::string *find(std::string_view key) const;

    std::vector<std::string> m_lines;
};

ReplyList ParseReply(std::string_view text);

// True when the first line, lower-cased, contains "error=".
bool IsErrorReply(const ReplyList &reply);
// Text after the first '=' of the trimmed first line.
std::string ErrorCode(const ReplyList &reply);

// Integer conversion that never throws: surrounding blanks are ignored, anything else
// that is not a 32-bit decimal integer gives the default.
int toIntDefault(std::string_view text, int defaultValue);

std::string trimmed(std::string_view text);

} // namespace protocol
