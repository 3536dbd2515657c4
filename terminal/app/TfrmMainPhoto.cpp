// The main window's photo panel. The work is in devices/photo (PhotoPanelControl); the window
// lends it the client area and the customer panel with its edit state.
#include "TfrmMain.h"

#include <CustomerPanel.h>
#include <PhotoPanelControl.h>

#include <QPushButton>

namespace terminal {

void TfrmMain::showPhoto(const QString &photoFile)
{
    m_requestedPhoto = photoFile;
    if (!m_flow || m_settings.webcam <= 0)
        return;
    if (!m_photo) {
        m_photo = std::make_unique<devices::PhotoPanelControl>(
            devices::WebcamSetup{m_env.folder, m_settings.webcam, m_settings.LanguageId}, m_env.photoCamera,
            devices::PhotoPanelHost{m_client, m_pnlCustomer, [this] { return customerBeingEdited(); }});
        for (auto signal : {&CustomerPanel::editClicked, &CustomerPanel::saveClicked, &CustomerPanel::cancelClicked})
            connect(m_pnlCustomer, signal, this, [this] { m_photo->followEditing(); });
    }
    m_photo->showFor(m_settings.ProjectCode, m_flow->card().CardNumber);
}

bool TfrmMain::customerBeingEdited() const
{
    // The save button shows while the holder is edited (enabled once something changed).
    const auto *save = m_pnlCustomer ? m_pnlCustomer->findChild<QPushButton *>(QStringLiteral("btnSave")) : nullptr;
    return save && save->isVisibleTo(m_pnlCustomer);
}

void TfrmMain::resetPhoto()
{
    if (m_photo)
        m_photo->reset();
}

} // namespace terminal
