#pragma once

#include "DisplayPort.h"

#include <QSerialPort>

namespace projects {

// The display on a serial port (9600 baud, 8N1: what pole displays speak by default).
//
// Writes never wait: the bytes go out from the event loop. A display that stops reading holds at
// most kMaxPendingBytes; beyond that further texts are dropped. A port that reports a lost
// device (unplugged) is closed, so later writes fail at once.
class SerialDisplayPort final : public DisplayPort {
public:
    static constexpr qint64 kMaxPendingBytes = 4096;

    SerialDisplayPort();

    bool open(const QString &device) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray &bytes) override;

private:
    QSerialPort m_port;
};

} // namespace projects
