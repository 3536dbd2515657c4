#pragma once

#include "FrameSource.h"

#include <QString>

#include <memory>

namespace devices::camera {

// The frame source a program option names: the camera when the option is empty, else the video
// file or folder of images at that path.
std::unique_ptr<FrameSource> frameSourceFor(const QString &option, QObject *parent = nullptr);

} // namespace devices::camera
