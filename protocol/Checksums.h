#pragma once

#include <string>
#include <string_view>

namespace protocol {

// XOR of all bytes after the first, three decimal digits; empty for an empty text.
std::string TokenChecksum(std::string_view text);
// XOR of all bytes, three decimal digits.
std::string BlockChecksum(std::string_view text);

} // namespace protocol
