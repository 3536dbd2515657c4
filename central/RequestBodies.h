#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// The lines of a form body as the terminal posts them: lines joined by '&', each value (the text
// after the first '=') URL-encoded.
std::vector<std::string> decodeFormLines(std::string_view body);

// The terminal's LanguageId line among posted settings lines, when it holds a language id 0..6.
std::optional<int> postedLanguageId(const std::vector<std::string> &lines);

// Lines joined with CR LF, cut so that the result is at most `limit` bytes long.
std::string joinedWithLimit(const std::vector<std::string> &lines, std::size_t limit);

// The terminal's program-error record: one line holding a JSON object whose values are inserted
// without escaping, so it is read by its member markers rather than as JSON.
struct ErrorRecord {
    std::string apiKey; // compared, never stored
    std::string error;
    std::string program;
    std::string project;
};

std::optional<ErrorRecord> parseErrorRecord(std::string_view body);

} // namespace central
