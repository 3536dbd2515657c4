#pragma once

#include <string>
#include <string_view>

namespace protocol {

// Value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);

// application/x-www-form-urlencoded encoding of bytes: letters, digits and "*-._" stay,
// a blank becomes '+', every other byte %XX.
std::string formUrlEncode(std::string_view bytes);
// The reverse: '+' is a blank, %XX a byte; a '%' without two hex digits stays as it is.
std::string formUrlDecode(std::string_view text);

} // namespace protocol
