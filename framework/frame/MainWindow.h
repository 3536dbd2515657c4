#pragma once

class QWidget;

namespace framework {

// The program's main window: the window bar's Exit on it ends the program, message dialogs
// take its bar named "mainbar" as their look, and the veil covers it by default.
void setMainWindow(QWidget *window);
QWidget *mainWindow();

// Ends a window with a result the way the frame's buttons do: a TfrmBasic runs its closing
// steps, another dialog gets the result, any other window is closed.
void closeWindow(QWidget *window, int result);

// Moves a top-level window to the centre of its screen (the primary one when it has none).
void centreOnScreen(QWidget *window);

} // namespace framework
