#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QToolButton;

namespace framework {
class TPWindowBar;
}

namespace messenger {

class CameraReaderControl;
class ReaderLauncher;

// What a window gives camera mode.
struct CameraModeOptions {
    // The reader's launcher; a process launcher when empty.
    std::function<std::unique_ptr<ReaderLauncher>()> launcher;
    // The reader's program; "lensreader" when empty.
    QString readerName;
    // The language of the status text when the reader could not start.
    int language = 0;
    // Shows that text in the window's status line, in red.
    std::function<void(const QString &text)> showNotStarted;
};

// The parts camera mode adds to a window.
struct CameraModeParts {
    CameraReaderControl *control = nullptr;
    QToolButton *killButton = nullptr;
};

// Camera mode in a window: the reader's control (a child of owner; not yet begun) and
// "Kill camera..." (btnKillCam) at the left of the window bar, right of the bar's glyph while
// that shows, vertically centred and raised. A reader that could not start is traced and told
// through showNotStarted.
CameraModeParts createCameraMode(framework::TPWindowBar *bar, QObject *owner, const CameraModeOptions &options);

} // namespace messenger
