#pragma once

#include "ChipMemory.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace devices {

// The PC/SC layer: one reader, watched in the background. The watch's events arrive as queued
// signals on the thread that owns the connection (the user-interface thread); every command is
// sent from that thread, one at a time.
class ChipConnection : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ChipConnection() override = default;

    // The names of the readers; empty when there are none or the PC/SC service is not there.
    virtual QStringList listReaders() = 0;
    // Chooses a reader by its index in listReaders(); false when there is none.
    virtual bool chooseReader(int index) = 0;
    virtual QString readerName() const = 0;
    // Starts watching the chosen reader; a card already in it is reported as inserted.
    virtual bool startWatching() = 0;
    // Connects to the card in the reader.
    virtual bool connectCard() = 0;
    virtual bool cardConnected() const = 0;
    // The response bytes (with the status bytes); nothing when the command could not be sent.
    virtual std::optional<ChipBytes> transmit(const ChipBytes &command) = 0;
    virtual void disconnectCard() = 0;
    // Ends the watch and frees the reader; returns promptly, also while the watch waits.
    virtual void stop() = 0;

Q_SIGNALS:
    void cardInserted();
    void cardRemoved();
    void cardInvalid();
    void error(long code);
};

// A command as hexadecimal text and its response as upper-case hexadecimal; nothing when there is
// no connection, the text is not hex or the command could not be sent.
std::optional<std::string> transmitHex(ChipConnection *connection, std::string_view command);

// PC/SC's "no readers available" (the watch asks to start again a second later).
inline constexpr long kNoReadersAvailable = 0x8010002EL;
// The reader went away (unplugged) or the PC/SC service did (stopped, restarted).
inline constexpr long kUnknownReader = 0x80100009L;
inline constexpr long kReaderUnavailable = 0x80100017L;
inline constexpr long kNoService = 0x8010001DL;

} // namespace devices
