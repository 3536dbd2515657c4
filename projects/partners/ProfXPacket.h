#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace projects::partners {

// The till's datagrams: 16 bytes, type, a constant 1, eight digit values of the amount, four
// bytes only the checksum covers, the XOR of bytes 1 to 13, and a constant 3.
inline constexpr std::uint16_t kProfXPort = 7679;
inline constexpr std::size_t kProfXPacketSize = 16;

enum class ProfXType : std::uint8_t {
    Add = 2,      // an amount to add
    Subtract = 3, // an amount to subtract
    WakeUp = 4,   // show the waiting screen
};

struct ProfXPacket {
    ProfXType type = ProfXType::WakeUp;
    int amount = 0; // 0 to 99,999,999
};

// Why a datagram was dropped (for the trace).
enum class PacketFault {
    Length,
    Type,
    Marker,   // byte 1 is not 1
    Trailer,  // byte 15 is not 3
    Checksum,
    Digit,    // an amount byte is not a digit value 0..9
};

std::string_view packetFaultName(PacketFault fault);

// Pure: the packet, or the first rule it breaks.
std::variant<ProfXPacket, PacketFault> readProfXPacket(std::string_view bytes);

// The datagram the till sends for a packet (tests, the demo's till).
std::string makeProfXPacket(ProfXType type, int amount);

} // namespace projects::partners
