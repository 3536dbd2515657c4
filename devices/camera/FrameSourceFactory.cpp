/*
 * An empty option gives the camera; any other text becomes the media-file source's path unchecked,
 * so a bad path surfaces only at start.
 */
#include "FrameSourceFactory.h"

#include "CameraFrameSource.h"
#include "MediaFileFrameSource.h"

namespace devices::camera {

std::unique_ptr<FrameSource> frameSourceFor(const QString &option, QObject *parent)
{
    if (option.isEmpty())
        return std::make_unique<CameraFrameSource>(parent);
    return std::make_unique<MediaFileFrameSource>(option, parent);
}

} // namespace devices::camera
