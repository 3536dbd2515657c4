#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace central {

// One range of house numbers of a postcode, as the postcode lookup answers it.
struct PostcodeRange {
    std::string postcode; // "1234AB"
    long long firstNumber = 0;
    long long lastNumber = 0;
    std::string street;   // Windows-1252, as every stored text
    std::string city;
    std::string province;
};

struct PostcodeCsvError {
    std::size_t line = 0; // 1-based
    std::string message;
};

// The postcode file: UTF-8 text, one range a line, fields separated by ';':
//   postcode;first number;last number;street;city;province
// An optional first line that starts with "postcode" names the columns; empty lines are
// skipped. Texts must be Latin-1 characters (they are stored in Windows-1252); a "|" or a
// control character is refused, and so are ranges of one postcode that overlap.
std::variant<std::vector<PostcodeRange>, PostcodeCsvError> parsePostcodeCsv(std::string_view text);

} // namespace central
