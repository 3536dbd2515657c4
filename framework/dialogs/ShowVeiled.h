#pragma once

class QWidget;

namespace framework {

inline constexpr int kVeilAlpha = 128;

// Shows window modally over a veil: a borderless white window at 50 % opacity (objectName
// "veil") covering the control, or the main window when no control is given. The veil goes
// when the window closes. Returns the window's result (a QDialog's result; 0 for a plain
// widget, which runs until it is hidden).
int ShowVeiled(QWidget *window, QWidget *control = nullptr);

} // namespace framework
