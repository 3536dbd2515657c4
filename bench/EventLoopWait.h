#pragma once

// The benchmarks of the main window wait for what it shows while its event loop runs.
#include <QCoreApplication>
#include <QElapsedTimer>

namespace bench {

inline constexpr int kWaitLimitMs = 20000;

// Runs the event loop until `done` holds; false after the wait limit.
template <typename Done>
bool waitFor(Done done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > kWaitLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace bench
