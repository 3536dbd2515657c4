#include "ChipBookingReader.h"

#include "ChipCardReader.h"

namespace devices {

bool ChipBookingReader::connect()
{
    ChipConnection *c = m_reader ? m_reader->connection() : nullptr;
    return c && (c->cardConnected() || c->connectCard());
}

std::optional<std::string> ChipBookingReader::transmit(std::string_view command)
{
    ChipConnection *c = m_reader ? m_reader->connection() : nullptr;
    const std::optional<ChipBytes> bytes = bytesFromHex(command);
    if (!c || !bytes)
        return std::nullopt;
    const std::optional<ChipBytes> response = c->transmit(*bytes);
    if (!response)
        return std::nullopt;
    return hexFromBytes(*response);
}

} // namespace devices
