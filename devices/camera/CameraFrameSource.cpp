/*
 * Drives a capture device through a QCamera attached to a capture session whose video sink is the
 * base class's sink, so camera frames take FrameSource's conversion. Each start tears down any
 * previous camera and builds a fresh one for the chosen device. stop detaches and destroys it, and
 * emits the change to inactive only if the camera had been active.
 */
#include "CameraFrameSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>

namespace devices::camera {

CameraFrameSource::CameraFrameSource(QObject *parent)
    : FrameSource(parent), m_session(std::make_unique<QMediaCaptureSession>()),
      m_device(QMediaDevices::defaultVideoInput())
{
    m_session->setVideoSink(sink());
}

CameraFrameSource::~CameraFrameSource()
{
    stop();
}

QStringList CameraFrameSource::deviceNames() const
{
    QStringList names;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        names << device.description();
    return names;
}

bool CameraFrameSource::chooseDevice(const QString &name)
{
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        if (device.description() == name) {
            m_device = device;
            return true;
        }
    return false;
}

void CameraFrameSource::start()
{
    // Restarting replaces the camera object, so the old one must be stopped and detached from the
    // session first.
    stop();
    clearError();
    // A null device means no capture device was found by default or chosen, so the source stays
    // inactive with the error set.
    if (m_device.isNull()) {
        setError(tr("No camera found!"));
        return;
    }
    m_camera = std::make_unique<QCamera>(m_device);
    connect(m_camera.get(), &QCamera::activeChanged, this, &FrameSource::activeChanged);
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString &text) { setError(text); });
    m_session->setCamera(m_camera.get());
    m_camera->start();
}

void CameraFrameSource::stop()
{
    if (!m_camera)
        return;
    const bool wasActive = m_camera->isActive();
    // Cutting the camera's connections first keeps its own activeChanged(false) from being
    // forwarded, so the single emit below is the only report.
    m_camera->disconnect(this);
    m_camera->stop();
    m_session->setCamera(nullptr);
    m_camera.reset();
    if (wasActive)
        emit activeChanged(false);
}

bool CameraFrameSource::isActive() const
{
    return m_camera && m_camera->isActive();
}

} // namespace devices::camera
