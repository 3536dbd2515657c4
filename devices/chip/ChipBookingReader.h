#pragma once

#include <BookingPorts.h>

#include <QPointer>

namespace devices {

class ChipCardReader;

// Book's chip reader: the main window's reader connection, whichever connection it holds at the
// moment of the call (the reader test dialog may have replaced it).
class ChipBookingReader final : public transactions::ChipReader {
public:
    explicit ChipBookingReader(ChipCardReader *reader) : m_reader(reader) {}

    bool connect() override;
    std::optional<std::string> transmit(std::string_view command) override;

private:
    QPointer<ChipCardReader> m_reader;
};

} // namespace devices
