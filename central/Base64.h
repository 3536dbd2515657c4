#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace central {

// Base64 through OpenSSL; decoding refuses anything that is not Base64 (line breaks aside).
std::optional<std::string> decodeBase64(std::string_view text);
std::string encodeBase64(std::string_view bytes);

} // namespace central
