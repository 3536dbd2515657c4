/*
 * Formats text for the two-line display and sends it through the owned port. The Show methods
 * build two 20-character lines, turn them into single-byte wire text and hand them to ShowText,
 * which clears the display first. Nothing is sent until OpenDisplay has stored a positive port
 * number.
 */
#include "DotMatrix.h"

#include "DisplayText.h"

#include <CodePage.h>

namespace projects {

DotMatrix::DotMatrix(std::unique_ptr<DisplayPort> port, std::function<QString(int)> deviceOfPort)
    : m_port(std::move(port)), m_deviceOfPort(std::move(deviceOfPort))
{
}

void DotMatrix::OpenDisplay(int portNumber)
{
    m_portNumber = portNumber;
    // The number is stored first, so a zero or negative number also stops later sends.
    if (portNumber <= 0) {
        m_port->close();
        return;
    }
    // Without a mapping function, the port is asked to open an empty name. The result of open is
    // not checked.
    m_port->open(m_deviceOfPort ? m_deviceOfPort(portNumber) : QString());
}

void DotMatrix::ShowText(std::string_view bytes)
{
    if (m_portNumber <= 0)
        return;
    if (!m_port->write(QByteArray(1, kClear)))
        return;
    // substr with a length past the end keeps the whole view, so a short text is sent whole and a
    // 130-byte text loses its last 30 bytes.
    bytes = bytes.substr(0, kMaxTextBytes);
    // An empty text still clears the display.
    if (!bytes.empty())
        m_port->write(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void DotMatrix::ShowLines(const QString &first, const QString &second)
{
    ShowText(terminal::toWire(displayLine(first) + displayLine(second)));
}

void DotMatrix::ShowWelcome(const QString &organizationName)
{
    ShowLines(QStringLiteral("Welkom bij"), organizationName);
}

void DotMatrix::ShowBalance(const QString &secondLine, double points, QChar decimalSeparator)
{
    ShowLines(balanceLine(points, decimalSeparator), secondLine);
}

} // namespace projects
