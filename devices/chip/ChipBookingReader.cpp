#include "ChipBookingReader.h"

#include "ChipCardReader.h"

namespace devices {

// A chosen reader without a card is still a reader: Book's chip steps then fail at the card and
// the booking stops, rather than going out while the chip keeps the old balance. Without a
// reader (none found at start) there are no chip steps.
bool ChipBookingReader::connect()
{
    ChipConnection *c = m_reader ? m_reader->connection() : nullptr;
    if (!c || c->readerName().isEmpty())
        return false;
    if (!c->cardConnected())
        c->connectCard();
    return true;
}

std::optional<std::string> ChipBookingReader::transmit(std::string_view command)
{
    return transmitHex(m_reader ? m_reader->connection() : nullptr, command);
}

} // namespace devices
