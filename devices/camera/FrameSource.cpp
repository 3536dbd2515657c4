#include "FrameSource.h"

#include "VideoFrameImage.h"

#include <QVideoSink>

namespace devices::camera {

FrameSource::FrameSource(QObject *parent) : QObject(parent), m_sink(new QVideoSink(this))
{
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &FrameSource::deliver);
}

FrameSource::~FrameSource() = default;

void FrameSource::setError(const QString &text)
{
    m_errorText = text;
    emit errorOccurred(text);
}

void FrameSource::deliver(const QVideoFrame &frame)
{
    // A sink may still hand over a frame queued before the source stopped.
    if (!isActive())
        return;
    const QImage image = imageFromVideoFrame(frame);
    if (!image.isNull())
        emit frameArrived(image);
}

} // namespace devices::camera
