// The main window's photo panel: shown beside the customer panel after a lookup of a project
// that keeps photos, its controls enabled while the customer is edited, hidden by the reset.
#include "TfrmMain.h"

#include <CustomerPanel.h>
#include <FrameSourceFactory.h>
#include <TfrmWebcam.h>

#include <QPushButton>
#include <QTimer>

namespace terminal {
namespace {

constexpr int kPhotoGap = 240 - 230; // the panel sits 240 pixels left of the customer panel

// The demonstration takes photos from a file or a folder of pictures standing in for the camera.
constexpr char kPhotoSourceVariable[] = "STAMPWISE_PHOTO_SOURCE";

} // namespace

void TfrmMain::showPhoto(const QString &photoFile)
{
    m_requestedPhoto = photoFile;
    if (!m_flow || m_settings.webcam <= 0)
        return;
    if (!m_pnlWebCam) {
        m_pnlWebCam = new devices::TfrmWebcam({m_env.folder, m_settings.webcam, m_settings.LanguageId}, m_client);
        devices::TfrmWebcam::FrameSourceFactory camera = m_env.photoCamera;
        if (!camera)
            camera = [] { return devices::camera::frameSourceFor(qEnvironmentVariable(kPhotoSourceVariable)); };
        m_pnlWebCam->setFrameSourceFactory(std::move(camera));
        for (auto signal : {&CustomerPanel::editClicked, &CustomerPanel::saveClicked, &CustomerPanel::cancelClicked})
            connect(m_pnlCustomer, signal, this, [this] {
                // After the editor has switched: the photo controls follow the save button.
                QTimer::singleShot(0, this, [this] {
                    if (m_pnlWebCam && m_pnlWebCam->isVisible())
                        m_pnlWebCam->setEditing(customerBeingEdited());
                });
            });
    }
    // Left of the customer panel at its top; at the window's right edge where that has no room.
    const QRect customer = m_pnlCustomer->geometry();
    const int left = customer.left() - m_pnlWebCam->width() - kPhotoGap;
    m_pnlWebCam->move(left >= 0 ? left : m_client->width() - m_pnlWebCam->width() - kPhotoGap, customer.top());
    m_pnlWebCam->showFor(m_settings.ProjectCode, m_flow->card().CardNumber, customerBeingEdited());
}

bool TfrmMain::customerBeingEdited() const
{
    // The save button shows while the holder is edited (enabled once something changed).
    const auto *save = m_pnlCustomer ? m_pnlCustomer->findChild<QPushButton *>(QStringLiteral("btnSave")) : nullptr;
    return save && save->isVisibleTo(m_pnlCustomer);
}

void TfrmMain::resetPhoto()
{
    if (m_pnlWebCam)
        m_pnlWebCam->resetPanel();
}

} // namespace terminal
