#pragma once

#include <QString>

#include <vector>

namespace terminal {

// A serial port by the number the settings store (`gDisplayPort`) and its device.
struct SerialPortEntry {
    int number = 0;
    QString device; // e.g. "ttyUSB0"
};

inline constexpr int kHighestSerialPort = 50;

// The serial ports present on the workstation; tests give their own list.
class SerialPortCatalog {
public:
    virtual ~SerialPortCatalog() = default;
    // Ports 1 to kHighestSerialPort that exist, by number.
    virtual std::vector<SerialPortEntry> ports() const = 0;
};

// The workstation's ports. Numbers follow the device names in natural order (ttyS0, ttyS1, ...,
// ttyUSB0), from 1; the customer display opens port N through systemSerialPortName(N).
class SystemSerialPorts : public SerialPortCatalog {
public:
    std::vector<SerialPortEntry> ports() const override;
};

// Device name of port `number`, empty when there is no such port.
QString systemSerialPortName(int number);

} // namespace terminal
