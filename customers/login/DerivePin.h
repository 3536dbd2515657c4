#pragma once

#include <array>
#include <cstdint>

namespace customers {

// The terminal's own table of 100 values (1 to 254) that local PINs are derived from; part of
// the installation's configuration.
using PinTable = std::array<std::uint8_t, 100>;

// The four-digit local PIN of an employee number: the number written with at least four digits;
// its first two and its third and fourth digits each pick a table value; their product is
// brought into 1000..9999 by whole tenths and tens. Digits after the fourth do not count.
int DerivePin(const PinTable &table, long long number);

} // namespace customers
