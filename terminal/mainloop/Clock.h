#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace terminal::mainloop {

// Time as the main loop sees it: a millisecond tick for the timers' rules and the local date
// and time for the clock and the service gesture. The program uses the system clock; tests
// drive a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 tickMs() const = 0;
    virtual QDateTime localNow() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_started.start(); }
    qint64 tickMs() const override { return m_started.elapsed(); }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer m_started;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime now = QDateTime(QDate(2024, 3, 14), QTime(10, 0))) : m_now(std::move(now)) {}

    qint64 tickMs() const override { return m_tick; }
    QDateTime localNow() const override { return m_now; }

    void advance(qint64 ms)
    {
        m_tick += ms;
        m_now = m_now.addMSecs(ms);
    }
    void setNow(const QDateTime &now) { m_now = now; }

private:
    qint64 m_tick = 1'000'000;
    QDateTime m_now;
};

} // namespace terminal::mainloop
