/*
 * Scrambles bytes by XOR with a key byte taken from a running 32-bit state, writing each result as
 * two upper-case hex digits. The state starts at the start constant. After each byte it advances
 * from that byte's scrambled value, so Unscramble, reading the same scrambled bytes, rebuilds the
 * same key sequence.
 */
#include "Scrambler.h"

#include "FormEncoding.h"

namespace protocol {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint8_t keyByte(std::uint32_t state)
{
    // Bits 8 to 15 of the state form the key byte; the low byte takes no part.
    return static_cast<std::uint8_t>((state >> 8) & 0xFFu);
}

} // namespace

std::uint32_t Scrambler::nextState(std::uint32_t scrambledByte) const
{
    // Unsigned arithmetic wraps modulo 2^32, which is what the peer computes.
    return (scrambledByte + m_constants.start) * m_constants.multiplier + m_constants.addend;
}

std::string Scrambler::Scramble(std::string_view plain) const
{
    std::string out;
    out.reserve(plain.size() * 2);
    std::uint32_t state = m_constants.start;
    for (char ch : plain) {
        const std::uint8_t c = static_cast<std::uint8_t>(ch) ^ keyByte(state);
        // A scrambled byte 0xA5 is written as "A5".
        out.push_back(kHexDigits[c >> 4]);
        out.push_back(kHexDigits[c & 0x0F]);
        state = nextState(c);
    }
    return out;
}

std::string Scrambler::Unscramble(std::string_view text) const
{
    std::string out;
    const std::size_t pairs = text.size() / 2;
    out.reserve(pairs);
    std::uint32_t state = m_constants.start;
    for (std::size_t i = 0; i < pairs; ++i) {
        const int hi = hexDigitValue(text[2 * i]);
        const int lo = hexDigitValue(text[2 * i + 1]);
        // A bad pair contributes 0 both to the output XOR and to the next state, so later bytes
        // follow the chain that a "00" pair would give.
        const std::uint32_t v = (hi < 0 || lo < 0) ? 0u : static_cast<std::uint32_t>(hi * 16 + lo);
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(v) ^ keyByte(state)));
        // The state advances from the scrambled value v, not the plain byte, exactly as Scramble
        // advances it.
        state = nextState(v);
    }
    return out;
}

} // namespace protocol
