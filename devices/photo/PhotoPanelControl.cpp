#include "PhotoPanelControl.h"

#include <FrameSourceFactory.h>

#include <QTimer>

namespace devices {
namespace {

constexpr int kPhotoGap = 240 - 230; // the panel sits 240 pixels left of the customer panel

// The demonstration takes photos from a file or a folder of pictures standing in for the camera.
constexpr char kPhotoSourceVariable[] = "STAMPWISE_PHOTO_SOURCE";

} // namespace

PhotoPanelControl::PhotoPanelControl(WebcamSetup setup, TfrmWebcam::FrameSourceFactory camera, PhotoPanelHost host)
    : m_host(std::move(host)), m_panel(new TfrmWebcam(std::move(setup), m_host.clientArea))
{
    if (!camera)
        camera = [] { return camera::frameSourceFor(qEnvironmentVariable(kPhotoSourceVariable)); };
    m_panel->setFrameSourceFactory(std::move(camera));
}

void PhotoPanelControl::showFor(const std::string &projectCode, int cardNumber)
{
    // Left of the customer panel at its top; at the client area's right edge where that has no room.
    const QRect customer = m_host.customerPanel->geometry();
    const int left = customer.left() - m_panel->width() - kPhotoGap;
    m_panel->move(left >= 0 ? left : m_host.clientArea->width() - m_panel->width() - kPhotoGap, customer.top());
    m_panel->showFor(projectCode, cardNumber, m_host.customerBeingEdited());
}

void PhotoPanelControl::followEditing()
{
    QTimer::singleShot(0, m_panel, [this] {
        if (m_panel->isVisible())
            m_panel->setEditing(m_host.customerBeingEdited());
    });
}

void PhotoPanelControl::reset()
{
    m_panel->resetPanel();
}

} // namespace devices
