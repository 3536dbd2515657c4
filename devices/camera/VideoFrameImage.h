#pragma once

#include <QImage>

class QVideoFrame;

namespace devices::camera {

// The frame's picture as a 32-bit RGB image (QImage::Format_RGB32); a null image when the frame
// is invalid or its pixel format cannot be read. Qt converts frames with the help of the
// graphics layer: without a QGuiApplication (or QApplication) every frame reads as null.
QImage imageFromVideoFrame(const QVideoFrame &frame);

} // namespace devices::camera
