/*
 * Covers a control, or the main window, with a half-transparent white veil while a window runs
 * modally, and removes the veil when that run ends. ShowVeiled builds the veil through makeVeil,
 * then runModally either calls exec on a QDialog or runs a local event loop for a plain widget,
 * which HideWatcher or the destroyed signal ends. The veil is held in a unique_ptr local to
 * ShowVeiled, so it is deleted as soon as runModally returns.
 */
#include "ShowVeiled.h"

#include "frame/MainWindow.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace framework {

namespace {

std::unique_ptr<QWidget> makeVeil(QWidget *control)
{
    // With no control and no main window there is nothing to cover, and ShowVeiled just holds a
    // null veil.
    if (!control)
        return nullptr;
    // A tool window of the control's window stays above it and leaves the taskbar alone.
    auto veil = std::make_unique<QWidget>(control->window(), Qt::Tool | Qt::FramelessWindowHint);
    veil->setObjectName(QStringLiteral("veil"));
    veil->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, Qt::white);
    veil->setPalette(palette);
    veil->setAutoFillBackground(true);
    veil->setWindowOpacity(kVeilAlpha / 255.0);
    // The veil is a top-level window, so it takes the control's top-left corner in global
    // coordinates together with the control's size.
    veil->setGeometry(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
    veil->show();
    return veil;
}

// Runs a window that is not a dialog modally until it is hidden or deleted.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

int runModally(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();
    // The window may be deleted while the loop runs; the guard then turns null, so the filter is
    // removed only from a window that still exists.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    if (guard)
        window->removeEventFilter(&watcher);
    return 0;
}

} // namespace

int ShowVeiled(QWidget *window, QWidget *control)
{
    if (!window)
        return 0;
    const std::unique_ptr<QWidget> veil = makeVeil(control ? control : mainWindow());
    return runModally(window);
}

} // namespace framework
