#pragma once

#include <QString>

class QWidget;

namespace framework {

// The settings key parts of a window: its owner's name (the parent's objectName, empty for
// a window without parent) and its class name without namespace.
QString placementOwnerName(const QWidget *window);
QString placementClassName(const QWidget *window);

void storeWindowPlacement(const QWidget *window);
// Applies a stored placement before the window is shown. A stored rectangle that lies on no
// screen any more (a monitor was removed) is ignored. False when nothing was applied.
bool restoreWindowPlacement(QWidget *window);

} // namespace framework
