/*
 * Reads and writes the till's 16-byte datagrams. readProfXPacket checks length, type, marker,
 * trailer, checksum and digits, in that order, and reports the first broken rule as a PacketFault.
 * makeProfXPacket lays out the same bytes for a type and amount.
 */
#include "ProfXPacket.h"

#include <array>

namespace projects::partners {
namespace {

constexpr std::size_t kMarkerByte = 1;
constexpr std::size_t kFirstDigit = 2;
constexpr std::size_t kDigitCount = 8;
constexpr std::size_t kChecksumByte = 14;
constexpr std::size_t kTrailerByte = 15;
constexpr unsigned char kMarker = 1;
constexpr unsigned char kTrailer = 3;

unsigned char byteAt(std::string_view bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

unsigned char checksumOf(std::string_view bytes)
{
    unsigned char sum = 0;
    // The XOR covers indices 1 to 13: the marker, the eight digits and the four free bytes. The
    // type byte is not covered.
    for (std::size_t i = kMarkerByte; i < kChecksumByte; ++i)
        sum ^= byteAt(bytes, i);
    return sum;
}

} // namespace

std::string_view packetFaultName(PacketFault fault)
{
    static constexpr std::array<std::string_view, 6> kNames{
        "length", "type", "byte 1", "byte 15", "checksum", "amount digit"};
    // The names follow PacketFault's order, so each fault's name sits at its enumerator's value.
    return kNames[static_cast<std::size_t>(fault)];
}

std::variant<ProfXPacket, PacketFault> readProfXPacket(std::string_view bytes)
{
    if (bytes.size() != kProfXPacketSize)
        return PacketFault::Length;
    const unsigned char type = byteAt(bytes, 0);
    if (type != static_cast<unsigned char>(ProfXType::Add) && type != static_cast<unsigned char>(ProfXType::Subtract)
        && type != static_cast<unsigned char>(ProfXType::WakeUp))
        return PacketFault::Type;
    if (byteAt(bytes, kMarkerByte) != kMarker)
        return PacketFault::Marker;
    if (byteAt(bytes, kTrailerByte) != kTrailer)
        return PacketFault::Trailer;
    if (byteAt(bytes, kChecksumByte) != checksumOf(bytes))
        return PacketFault::Checksum;
    int amount = 0;
    for (std::size_t i = kFirstDigit; i < kFirstDigit + kDigitCount; ++i) {
        const unsigned char digit = byteAt(bytes, i);
        if (digit > 9)
            return PacketFault::Digit;
        // The digits are raw values, not characters, so bytes 0,0,0,0,0,1,2,3 give 123.
        amount = amount * 10 + digit;
    }
    return ProfXPacket{static_cast<ProfXType>(type), amount};
}

std::string makeProfXPacket(ProfXType type, int amount)
{
    std::string bytes(kProfXPacketSize, '\0');
    bytes[0] = static_cast<char>(type);
    bytes[kMarkerByte] = static_cast<char>(kMarker);
    // Fills indices 9 down to 2 with the amount's digits from last to first; bytes 10 to 13 stay
    // zero.
    for (std::size_t i = kFirstDigit + kDigitCount; i-- > kFirstDigit;) {
        bytes[i] = static_cast<char>(amount % 10);
        amount /= 10;
    }
    // The checksum is computed after the digits are written and before the trailer, which it does
    // not cover.
    bytes[kChecksumByte] = static_cast<char>(checksumOf(bytes));
    bytes[kTrailerByte] = static_cast<char>(kTrailer);
    return bytes;
}

} // namespace projects::partners
