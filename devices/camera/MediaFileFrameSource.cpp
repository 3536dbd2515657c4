/*
 * Replays a video file or a folder of images as if it were a camera. start looks at the path: for
 * a folder, the image files are listed and one is read per timer tick and pushed into the sink as
 * a frame. For a file, a looping QMediaPlayer feeds the same sink. stop undoes either path, and
 * setActive turns changes of the active flag into single activeChanged signals.
 */
#include "MediaFileFrameSource.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>

namespace devices::camera {
namespace {

// The image as a video frame of the pixel format that has the same memory layout as
// QImage::Format_RGB32.
QVideoFrame videoFrameOf(const QImage &picture)
{
    // Converting first gives every input the one 32-bit layout that the frame's pixel format is
    // chosen to match.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRX8888));
    // On a failed map the invalid frame returned converts to a null image in FrameSource, so
    // nothing is emitted.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Rows are copied one at a time because image and frame may pad their lines differently;
    // copying the smaller stride keeps each memcpy inside both buffers.
    const qsizetype rowBytes = qMin<qsizetype>(image.bytesPerLine(), frame.bytesPerLine(0));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), rowBytes);
    frame.unmap();
    return frame;
}

} // namespace

MediaFileFrameSource::MediaFileFrameSource(QString path, QObject *parent)
    : FrameSource(parent), m_path(std::move(path)), m_imageTimer(new QTimer(this))
{
    // At 40 ms a folder plays at 25 images per second until setImageInterval changes it.
    m_imageTimer->setInterval(kDefaultImageIntervalMs);
    connect(m_imageTimer, &QTimer::timeout, this, &MediaFileFrameSource::showNextImage);
}

MediaFileFrameSource::~MediaFileFrameSource()
{
    stop();
}

void MediaFileFrameSource::setImageInterval(int milliseconds)
{
    m_imageTimer->setInterval(milliseconds);
}

QStringList MediaFileFrameSource::imageFilesIn(const QString &folder)
{
    static const QStringList patterns{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                      QStringLiteral("*.bmp"), QStringLiteral("*.ppm"), QStringLiteral("*.pgm")};
    const QDir dir(folder);
    QStringList files;
    // Files are filtered by name only, so a corrupt file with an image extension is listed here
    // and only skipped when read; sorting ignores case.
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

void MediaFileFrameSource::start()
{
    // Stopping first keeps a repeated start from leaving a timer or player running, and clearing
    // the error ties errorText to this attempt only.
    stop();
    clearError();
    const QFileInfo info(m_path);
    if (info.isDir())
        startImages();
    else if (info.isFile())
        startPlayer();
    else
        setError(tr("%1 is neither a video file nor a folder of images").arg(m_path));
}

void MediaFileFrameSource::startImages()
{
    m_images = imageFilesIn(m_path);
    // An empty folder sets the error and returns before the timer starts, so the source stays
    // inactive.
    if (m_images.isEmpty()) {
        setError(tr("The folder %1 holds no images").arg(m_path));
        return;
    }
    m_nextImage = 0;
    // Active is set before the first image because FrameSource drops every frame that arrives
    // while the source is inactive.
    setActive(true);
    showNextImage();
    m_imageTimer->start();
}

void MediaFileFrameSource::showNextImage()
{
    if (m_images.isEmpty())
        return;
    const QString file = m_images.at(m_nextImage);
    // The index wraps: with 3 images it runs 0, 1, 2, 0, so the folder repeats endlessly.
    m_nextImage = (m_nextImage + 1) % m_images.size();
    // The index has already advanced, so an unreadable file costs one tick and the next tick shows
    // the following image.
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        return; // an unreadable file is skipped, as a camera drops a bad frame
    sink()->setVideoFrame(videoFrameOf(image));
}

void MediaFileFrameSource::startPlayer()
{
    // Parented to the source so it is destroyed with it; stop releases it earlier.
    m_player = new QMediaPlayer(this);
    m_player->setVideoSink(sink());
    m_player->setLoops(QMediaPlayer::Infinite);
    // On a playback error, the player's text, or a fallback naming the path, becomes errorText,
    // then stop tears the player down and reports inactive.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        setError(text.isEmpty() ? tr("%1 cannot be played").arg(m_path) : text);
        stop();
    });
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()));
    // Active before play so the first decoded frame is not dropped.
    setActive(true);
    m_player->play();
}

void MediaFileFrameSource::stop()
{
    m_imageTimer->stop();
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player->setVideoSink(nullptr);
        // deleteLater rather than delete, because stop can run inside the player's own
        // errorOccurred emission.
        m_player->deleteLater();
        m_player = nullptr;
    }
    // setActive emits only on a change, so stopping an idle source is silent.
    setActive(false);
}

void MediaFileFrameSource::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged(active);
}

} // namespace devices::camera
