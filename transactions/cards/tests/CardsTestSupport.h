#pragma once

// The demo deployment's barcode keys and scrambler constants, as the seeded service and its
// deployment text use them.
#include <BarcodeHelper.h>
#include <RunningCentral.h>
#include <Scrambler.h>

#include <string_view>

namespace transactions::cards::testing {

inline terminal::BarcodeHelper::KeyTable keyTable(std::string_view digits)
{
    terminal::BarcodeHelper::KeyTable table{};
    for (std::size_t i = 0; i < table.size() && i < digits.size(); ++i) {
        const char c = digits[i];
        table[i] = c <= '9' ? c - '0' : c - 'A' + 10;
    }
    return table;
}

inline const terminal::BarcodeHelper::KeyTable kCardKey = keyTable("739150284617302958416029375184");
inline const terminal::BarcodeHelper::KeyTable kVoucherKey = keyTable("3A9F0C27E15B84D6F2A03C9E71B5D4");

inline terminal::BarcodeHelper demoCodec()
{
    return terminal::BarcodeHelper(kCardKey, kVoucherKey);
}

inline protocol::Scrambler demoScrambler()
{
    return protocol::Scrambler(central::testing::RunningCentral::kConstants);
}

} // namespace transactions::cards::testing
