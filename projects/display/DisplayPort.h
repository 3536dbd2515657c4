#pragma once

#include <QByteArray>
#include <QString>

namespace projects {

// The connection to the customer display. The terminal uses the serial backend; tests use a
// recording double or the serial backend on a pseudo-terminal.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    // Opens the device (closing whatever was open); false when it cannot be opened.
    virtual bool open(const QString &device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Hands the bytes over for sending and returns at once; false when they cannot be sent.
    virtual bool write(const QByteArray &bytes) = 0;
};

} // namespace projects
