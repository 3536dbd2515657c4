/*
 * Drives a QSerialPort opened write-only at 9600 baud, 8N1. It caps how many unsent bytes may
 * queue, and it closes the port when the device reports that it is gone.
 */
#include "SerialDisplayPort.h"

namespace projects {

SerialDisplayPort::SerialDisplayPort()
{
    // The port itself is the connection's context, so the handler cannot outlive the member it
    // closes.
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port, [this](QSerialPort::SerialPortError error) {
        // Unplugged or gone: close so that nothing piles up for a device that is not there.
        if (error == QSerialPort::ResourceError || error == QSerialPort::DeviceNotFoundError)
            m_port.close();
    });
}

bool SerialDisplayPort::open(const QString &device)
{
    // Closing first means a failed open leaves the port closed rather than still on the old
    // device.
    close();
    if (device.isEmpty())
        return false;
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::WriteOnly))
        return false;
    // The line settings are applied only after a successful open.
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void SerialDisplayPort::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool SerialDisplayPort::write(const QByteArray &bytes)
{
    // With 4000 bytes still queued, a 100-byte write would pass the 4096 limit, so it is refused
    // whole and no text arrives half written.
    if (!m_port.isOpen() || m_port.bytesToWrite() + bytes.size() > kMaxPendingBytes)
        return false;
    // A short write counts as a failure.
    return m_port.write(bytes) == bytes.size();
}

} // namespace projects
