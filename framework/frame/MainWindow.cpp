/*
 * Holds the program's main window in a QPointer, so it reads null once that window is destroyed,
 * and offers helpers that end any window with a result according to its kind and centre a window
 * on its screen.
 */
#include "MainWindow.h"

#include "TfrmBasic.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace framework {

namespace {
QPointer<QWidget> g_mainWindow;
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QWidget *mainWindow()
{
    return g_mainWindow.data();
}

void closeWindow(QWidget *window, int result)
{
    if (!window)
        return;
    if (auto *basic = qobject_cast<TfrmBasic *>(window))
        basic->closeWithResult(result);
    else if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->done(result);
    else
        window->close();
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window 800 by 600 on a 1920 by 1080 screen at 0, 0 lands at 560, 240.
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

} // namespace framework
