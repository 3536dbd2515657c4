#pragma once

#include "FrameSource.h"

#include <QStringList>

class QMediaPlayer;
class QTimer;

namespace devices::camera {

// Stands in for a camera: plays a video file, or shows the images of a folder one after the
// other (in file-name order), over and over. A video goes through QMediaPlayer into the sink;
// the images are handed to the sink as video frames at a steady rate. Its one device is the path.
class MediaFileFrameSource final : public FrameSource
{
    Q_OBJECT

public:
    static constexpr int kDefaultImageIntervalMs = 40;

    explicit MediaFileFrameSource(QString path, QObject *parent = nullptr);
    ~MediaFileFrameSource() override;

    QStringList deviceNames() const override { return {m_path}; }
    bool chooseDevice(const QString &name) override { return name == m_path; }
    QString currentDevice() const override { return m_path; }

    void start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

    // How long each image of a folder is shown.
    void setImageInterval(int milliseconds);
    // The image files of a folder, sorted by name (PNG, JPEG, BMP, PPM, PGM).
    static QStringList imageFilesIn(const QString &folder);

private:
    void startPlayer();
    void startImages();
    void showNextImage();
    void setActive(bool active);

    QString m_path;
    QMediaPlayer *m_player = nullptr;
    QTimer *m_imageTimer = nullptr;
    QStringList m_images;
    qsizetype m_nextImage = 0;
    bool m_active = false;
};

} // namespace devices::camera
