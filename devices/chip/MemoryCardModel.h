#pragma once

#include "ChipMemory.h"

#include <array>
#include <cstdint>

namespace devices {

// A memory card protected by a 3-byte security code, as the reader's pseudo-commands see it:
// read binary (FF B0), present code (FF 20) with three tries and a lock, update binary (FF D6,
// only after the code was accepted). The test rig's emulator and the tests' reader double
// both answer with it, so they behave alike.
class MemoryCardModel {
public:
    static constexpr std::size_t kSize = 256;
    static constexpr int kTries = 3;

    MemoryCardModel(const ChipBytes &image, std::array<std::uint8_t, 3> code);

    // The response to one command: data and two status bytes.
    ChipBytes answer(const ChipBytes &command);
    // A new session (power on, reset): the code must be presented again.
    void reset() { m_unlocked = false; }

    const ChipBytes &memory() const { return m_memory; }
    int triesLeft() const { return m_triesLeft; }

private:
    ChipBytes m_memory;
    std::array<std::uint8_t, 3> m_code;
    int m_triesLeft = kTries;
    bool m_unlocked = false;
};

} // namespace devices
