#pragma once

#include "FrameSource.h"

#include <QCameraDevice>

#include <memory>

class QCamera;
class QMediaCaptureSession;

namespace devices::camera {

// Frames of a capture device (QCamera in a capture session that feeds the source's sink).
// Devices are named by their descriptions; the system's default device is chosen at first.
class CameraFrameSource final : public FrameSource
{
    Q_OBJECT

public:
    explicit CameraFrameSource(QObject *parent = nullptr);
    ~CameraFrameSource() override;

    QStringList deviceNames() const override;
    bool chooseDevice(const QString &name) override;
    QString currentDevice() const override { return m_device.description(); }

    void start() override;
    void stop() override;
    bool isActive() const override;

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    QCameraDevice m_device;
};

} // namespace devices::camera
