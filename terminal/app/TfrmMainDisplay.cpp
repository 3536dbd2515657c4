// The customer display: opened at start-up and by the settings dialog's port choice, greeting
// at every reset.
#include "TfrmMain.h"

#include <DotMatrix.h>
#include <SerialDisplayPort.h>

namespace terminal {

// Creates the display and its port only on the first call; later calls, such as a new port choice
// in the settings dialog, reuse them and only reopen.
void TfrmMain::openCustomerDisplay()
{
    if (!m_display) {
        std::unique_ptr<projects::DisplayPort> port =
            m_env.displayPort ? m_env.displayPort() : std::make_unique<projects::SerialDisplayPort>();
        const std::shared_ptr<const SerialPortCatalog> ports =
            m_env.serialPorts ? m_env.serialPorts : std::make_shared<SystemSerialPorts>();
        // The lambda holds its own copy of the shared pointer, so the port list lives as long as
        // the display; a number with no matching entry yields an empty device name.
        m_display = std::make_unique<projects::DotMatrix>(std::move(port), [ports](int number) {
            for (const SerialPortEntry &entry : ports->ports())
                if (entry.number == number)
                    return entry.device;
            return QString();
        });
    }
    // The port is reopened on every call with the currently configured port number.
    m_display->OpenDisplay(m_settings.gDisplayPort);
}

void TfrmMain::showDisplayWelcome()
{
    // Nothing is shown until a display exists and the display setting is on.
    if (m_display && m_settings.gUseDisplay)
        m_display->ShowWelcome(m_settings.OrganizationName);
}

} // namespace terminal
