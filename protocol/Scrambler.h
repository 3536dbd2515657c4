#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace protocol {

// The three constants are deployment configuration, identical at the terminal and the service.
struct ScramblerConstants {
    std::uint32_t start = 0;
    std::uint32_t multiplier = 0;
    std::uint32_t addend = 0;
};

// Field scrambler of the request tokens and reply values. Works on single-byte strings;
// the scrambled form is upper-case hexadecimal, two characters per byte.
class Scrambler {
public:
    explicit Scrambler(ScramblerConstants constants) : m_constants(constants) {}

    std::string Scramble(std::string_view plain) const;
    // Odd trailing characters are ignored; a pair that is not hexadecimal counts as 00.
    std::string Unscramble(std::string_view text) const;

    const ScramblerConstants &constants() const { return m_constants; }

private:
    std::uint32_t nextState(std::uint32_t scrambledByte) const;

    ScramblerConstants m_constants;
};

} // namespace protocol
