#pragma once

#include "DisplayPort.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace projects {

// The customer pole display: two lines of 20 characters on a serial port, cleared by the byte
// 12, written as single-byte (Windows-1252) text.
//
// Every operation returns at once and ignores the display's errors: a display that is unplugged
// or never reads leaves the terminal as it is. Nothing is sent while the port number is 0 or
// below.
//
// The casino rules of the project rules call ShowBalance; the main window calls OpenDisplay at
// start-up and after the settings dialog's port choice, and ShowWelcome at every reset.
class DotMatrix {
public:
    static constexpr char kClear = 12;
    static constexpr std::size_t kMaxTextBytes = 100;

    // `deviceOfPort` turns the stored port number into a device name (empty: no such port).
    DotMatrix(std::unique_ptr<DisplayPort> port, std::function<QString(int)> deviceOfPort);

    // Takes the port number (gDisplayPort) and opens its device.
    void OpenDisplay(int portNumber);
    int portNumber() const { return m_portNumber; }

    // The clear byte as one write, then the text's bytes (at most 100) as a second. When the
    // clear byte cannot be sent the text is not sent either.
    void ShowText(std::string_view bytes);
    // The two texts each made a display line: 40 characters for the two lines.
    void ShowLines(const QString &first, const QString &second);
    // "Welkom bij" and the organisation's name.
    void ShowWelcome(const QString &organizationName);
    // The balance line ("Saldo: 12 punten") and the given second line.
    // The points with the language's decimal separator (decimalSeparatorOf).
    void ShowBalance(const QString &secondLine, double points, QChar decimalSeparator = u',');

private:
    std::unique_ptr<DisplayPort> m_port;
    std::function<QString(int)> m_deviceOfPort;
    int m_portNumber = -1;
};

} // namespace projects
