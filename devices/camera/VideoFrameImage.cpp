#include "VideoFrameImage.h"

#include <QGuiApplication>
#include <QVideoFrame>

namespace devices::camera {

QImage imageFromVideoFrame(const QVideoFrame &frame)
{
    // Qt's conversion fails hard without a graphical application object.
    if (!frame.isValid() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QImage image = frame.toImage();
    if (image.isNull())
        return {};
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

} // namespace devices::camera
