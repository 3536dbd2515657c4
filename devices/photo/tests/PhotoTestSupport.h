#pragma once

#include <QColor>
#include <QImage>

namespace devices::photo_testing {

// A picture of one colour.
inline QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace devices::photo_testing
