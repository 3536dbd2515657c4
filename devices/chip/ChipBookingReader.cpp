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
    return transmitHex(m_reader ? m_reader->connection() : nullptr, command);
}

} // namespace devices
