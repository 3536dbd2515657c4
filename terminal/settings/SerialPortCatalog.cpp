/*
 * Numbers the workstation's serial ports by sorting their device names in natural order and
 * counting from 1. A number therefore maps to the same device only as long as the set of present
 * ports stays the same.
 */
#include "SerialPortCatalog.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

namespace terminal {
namespace {

// "ttyUSB10" -> ("ttyUSB", 10), so that ttyS2 comes before ttyS10.
std::pair<QString, long> naturalKey(const QString &name)
{
    // Walks back over the trailing digits. A name without digits gets 0 from toLong of an empty
    // string and sorts by its prefix alone.
    qsizetype digitsFrom = name.size();
    while (digitsFrom > 0 && name.at(digitsFrom - 1).isDigit())
        --digitsFrom;
    return {name.left(digitsFrom), name.mid(digitsFrom).toLong()};
}

} // namespace

std::vector<SerialPortEntry> SystemSerialPorts::ports() const
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return naturalKey(a) < naturalKey(b); });
    std::vector<SerialPortEntry> entries;
    // Ports after the 50th in sorted order are dropped.
    for (qsizetype i = 0; i < names.size() && i < kHighestSerialPort; ++i)
        entries.push_back({static_cast<int>(i) + 1, names.at(i)});
    return entries;
}

QString systemSerialPortName(int number)
{
    // Enumerates the ports again on every call; number 0, or anything above kHighestSerialPort,
    // gives an empty name.
    for (const SerialPortEntry &entry : SystemSerialPorts().ports())
        if (entry.number == number)
            return entry.device;
    return {};
}

} // namespace terminal
