#include "Checksums.h"

#include "Stamps.h"

#include <cstdint>

namespace protocol {
namespace {

std::uint8_t xorOf(std::string_view text)
{
    std::uint8_t acc = 0;
    for (char c : text)
        acc ^= static_cast<std::uint8_t>(c);
    return acc;
}

} // namespace

// The first byte is left out of the XOR; for "xAB" the result is 0x41 ^ 0x42 = 3, written as
// "003".
std::string TokenChecksum(std::string_view text)
{
    if (text.empty())
        return {};
    return zeroFill(std::to_string(xorOf(text.substr(1))), 3);
}

std::string BlockChecksum(std::string_view text)
{
    return zeroFill(std::to_string(xorOf(text)), 3);
}

} // namespace protocol
