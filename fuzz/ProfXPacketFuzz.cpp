// The till's datagrams, checked as the receiver checks them.
#include "FuzzSupport.h"

#include <ProfXPacket.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes = fuzz::textOf(data, size);
    const auto read = projects::partners::readProfXPacket(bytes);
    const auto *packet = std::get_if<projects::partners::ProfXPacket>(&read);
    if (!packet)
        return 0;
    fuzz::require(size == projects::partners::kProfXPacketSize, "only 16 bytes pass");
    fuzz::require(packet->amount >= 0 && packet->amount <= 99999999, "eight digits");
    // The till's own packet of that type and amount differs at most in the free bytes 10 to 13
    // (and so in the checksum).
    const std::string made = projects::partners::makeProfXPacket(packet->type, packet->amount);
    fuzz::require(made.substr(0, 10) == bytes.substr(0, 10) && made[15] == bytes[15], "reads back");
    return 0;
}
