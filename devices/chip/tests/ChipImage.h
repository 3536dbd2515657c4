#pragma once

#include <ChipMemory.h>

#include <algorithm>
#include <string_view>

namespace devices::testing {

// A chip memory image of 256 bytes, all FF, with fields written at their addresses.
class ChipImage {
public:
    ChipImage() : m_bytes(256, 0xFF) {}

    ChipImage &at(std::size_t address, std::string_view hex)
    {
        const ChipBytes b = *bytesFromHex(hex);
        std::copy(b.begin(), b.end(), m_bytes.begin() + long(address));
        return *this;
    }
    // A written balance block: marker, card number, after, before, project, after, amount.
    ChipImage &block(std::string_view marker, std::string_view card, std::string_view after,
                     std::string_view before, std::string_view project, std::string_view amount)
    {
        return at(39, "00").at(40, marker).at(41, card).at(44, after).at(47, before).at(50, project).at(53, after)
            .at(56, amount);
    }
    ChipImage &expiry(std::string_view dmy) { return at(58, dmy); }

    const ChipBytes &bytes() const { return m_bytes; }
    // The reader's answer to "read bytes 0-60".
    std::string readResponse() const
    {
        return hexFromBytes(ChipBytes(m_bytes.begin(), m_bytes.begin() + 61)) + "9000";
    }

private:
    ChipBytes m_bytes;
};

} // namespace devices::testing
