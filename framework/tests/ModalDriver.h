#pragma once

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace framework::testing {

// Runs `action` on the first visible top-level window of type W once a modal loop shows it.
// A window still open after the time limit is closed with -1, so a broken test fails instead
// of hanging.
template <typename W>
void whenShown(std::function<void(W *)> action, int limitMs = 10000)
{
    constexpr int kPollMs = 5;
    auto *poll = new QTimer(qApp);
    struct State {
        int elapsed = 0;
        QPointer<W> window;
    };
    auto state = std::make_shared<State>();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, state, action, limitMs]() mutable {
        state->elapsed += kPollMs;
        if (!state->window) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<W *>(widget);
                if (window && window->isVisible()) {
                    state->window = window;
                    break;
                }
            }
            if (!state->window) {
                if (state->elapsed > limitMs)
                    poll->deleteLater();
                return;
            }
            auto run = std::move(action);
            run(state->window.data());
        }
        // Watch the window the action ran on until it closes.
        if (!state->window || !state->window->isVisible()) {
            poll->deleteLater();
        } else if (state->elapsed > limitMs) {
            if (auto *dialog = qobject_cast<QDialog *>(state->window.data()))
                dialog->done(-1);
            else
                state->window->hide();
            poll->deleteLater();
        }
    });
    poll->start(kPollMs);
}

// What a single-shot timer does when its time is up, without waiting for it.
inline void expire(QTimer *timer)
{
    QVERIFY(timer);
    if (timer->isSingleShot())
        timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// A key pressed and released on the window's focused control (the window when none).
inline void clickKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

} // namespace framework::testing
