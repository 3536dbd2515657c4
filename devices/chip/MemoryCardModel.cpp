/*
 * Emulates a 256-byte memory card that answers command bytes. The address comes from bytes 2-3 and
 * the length from byte 4. It handles read, code verify and update. A correct code unlocks updates;
 * a wrong code, or reset(), locks them again.
 */
#include "MemoryCardModel.h"

#include <algorithm>

namespace devices {
namespace {

constexpr std::uint8_t kClass = 0xFF;
constexpr std::uint8_t kReadBinary = 0xB0;
constexpr std::uint8_t kVerify = 0x20;
constexpr std::uint8_t kUpdateBinary = 0xD6;

ChipBytes status(std::uint8_t sw1, std::uint8_t sw2)
{
    return {sw1, sw2};
}

} // namespace

MemoryCardModel::MemoryCardModel(const ChipBytes &image, std::array<std::uint8_t, 3> code)
    : m_memory(kSize, 0xFF), m_code(code)
{
    // A shorter image leaves the rest as FF; a longer one is cut at 256 bytes.
    std::copy_n(image.begin(), std::min(image.size(), kSize), m_memory.begin());
}

ChipBytes MemoryCardModel::answer(const ChipBytes &c)
{
    if (c.size() < 5 || c[0] != kClass)
        return status(0x6E, 0x00);
    // Bytes 2 and 3 form the address: 01 2C gives 300.
    const std::size_t address = std::size_t(c[2]) * 256 + c[3];
    const std::size_t length = c[4];
    switch (c[1]) {
    case kReadBinary: {
        // A length byte of 0 means 256, so FF B0 00 00 00 reads the whole card.
        const std::size_t count = length == 0 ? 256 : length;
        if (address + count > kSize)
            return status(0x6B, 0x00);
        ChipBytes out(m_memory.begin() + long(address), m_memory.begin() + long(address + count));
        out.push_back(0x90);
        out.push_back(0x00);
        return out;
    }
    case kVerify: {
        if (length != 3 || c.size() != 8)
            return status(0x67, 0x00);
        // Once every try is used, even the correct code gets 63 00.
        if (m_triesLeft == 0)
            return status(0x63, 0x00);
        if (std::equal(m_code.begin(), m_code.end(), c.begin() + 5)) {
            m_triesLeft = kTries;
            m_unlocked = true;
            return status(0x90, 0x00);
        }
        --m_triesLeft;
        m_unlocked = false;
        // Wrong codes answer 63 C2, then 63 C1, then 63 00. A correct code before the lock
        // restores three tries.
        return status(0x63, std::uint8_t(m_triesLeft == 0 ? 0x00 : 0xC0 + m_triesLeft));
    }
    case kUpdateBinary: {
        // The data must match the length byte exactly.
        if (c.size() != 5 + length)
            return status(0x67, 0x00);
        if (!m_unlocked)
            return status(0x69, 0x82);
        if (address + length > kSize)
            return status(0x6B, 0x00);
        std::copy(c.begin() + 5, c.end(), m_memory.begin() + long(address));
        return status(0x90, 0x00);
    }
    default:
        return status(0x6D, 0x00);
    }
}

} // namespace devices
