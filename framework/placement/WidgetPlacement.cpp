/*
 * Saves and restores a top-level widget's maximised state and normal geometry through
 * WindowPlacement, keyed by its parent's objectName and its class name without namespace. Storing
 * keeps only the maximised flag for a maximised window, and restoring applies a rectangle only
 * while some screen still overlaps it.
 */
#include "WidgetPlacement.h"

#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace framework {

namespace {

// True when any connected screen's geometry overlaps the rectangle; with no screens at all it is
// false.
bool onSomeScreen(const QRect &rect)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&rect](const QScreen *screen) { return screen->geometry().intersects(rect); });
}

} // namespace

QString placementOwnerName(const QWidget *window)
{
    return window->parentWidget() ? window->parentWidget()->objectName() : QString();
}

QString placementClassName(const QWidget *window)
{
    const QString name = QString::fromLatin1(window->metaObject()->className());
    // For "framework::TfrmBasicFooter" the last colon is at 10, giving "TfrmBasicFooter"; a name
    // without colons comes back whole.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

void storeWindowPlacement(const QWidget *window)
{
    WindowPlacement placement;
    placement.maximized = window->isMaximized();
    if (!placement.maximized)
        placement.geometry = window->geometry();
    storePlacement(placementOwnerName(window), placementClassName(window), placement);
}

bool restoreWindowPlacement(QWidget *window)
{
    const auto placement = loadPlacement(placementOwnerName(window), placementClassName(window));
    if (!placement)
        return false;
    bool applied = false;
    if (placement->geometry && onSomeScreen(*placement->geometry)) {
        window->setGeometry(*placement->geometry);
        applied = true;
    }
    // The geometry goes first and the maximised bit is then added to the current state, so the
    // window maximises over the restored rectangle and keeps its other state flags.
    if (placement->maximized) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        applied = true;
    }
    return applied;
}

} // namespace framework
