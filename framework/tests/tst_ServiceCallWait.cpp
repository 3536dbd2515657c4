// Waiting for a service call without freezing: the call runs elsewhere, timers go on, and what
// must not run during the call waits for its end.
#include "calls/ServiceCallWait.h"

#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using framework::afterServiceCall;
using framework::serviceCallInProgress;
using framework::waitForServiceCall;

namespace {

// Blocks the calling (worker) thread until `flag` is set, at most ten seconds.
void waitFor(const std::atomic<bool> &flag)
{
    for (int i = 0; i < 10000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

class ServiceCallWaitTest : public QObject {
    Q_OBJECT
private slots:
    void callRunsOffTheInterfaceThreadAndHandsBackItsOutcome()
    {
        const auto here = std::this_thread::get_id();
        QVERIFY(waitForServiceCall([here] { return std::this_thread::get_id() != here; }));
        QVERIFY(!serviceCallInProgress());

        try {
            waitForServiceCall([]() -> int { throw std::range_error("no reply"); });
            QFAIL("the call's failure must reach the caller");
        } catch (const std::range_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("no reply"));
        }
        QVERIFY(!serviceCallInProgress());

        // Off the interface thread (a transport used by a worker of its own) it runs in place.
        bool inPlace = false;
        std::thread([&inPlace] {
            const auto caller = std::this_thread::get_id();
            inPlace = waitForServiceCall([caller] { return std::this_thread::get_id() == caller; });
        }).join();
        QVERIFY(inPlace);
    }

    void timersRunWhileTheCallWaits()
    {
        std::atomic<bool> timerRan = false;
        bool sawCallInProgress = false;
        QTimer::singleShot(1, this, [&] {
            sawCallInProgress = serviceCallInProgress();
            timerRan = true;
        });
        // The call lasts until the timer has run: with a frozen thread it would never end.
        QVERIFY(waitForServiceCall([&] {
            waitFor(timerRan);
            return timerRan.load();
        }));
        QVERIFY(sawCallInProgress);
    }

    void deferredWorkRunsAfterTheCallingHandler()
    {
        QStringList order;
        afterServiceCall(this, [&order] { order << QStringLiteral("at once when idle"); });
        QCOMPARE(order, QStringList{QStringLiteral("at once when idle")});
        order.clear();

        auto *gone = new QObject;
        std::atomic<bool> deferred = false;
        bool handlerWentOn = false;
        QTimer::singleShot(1, this, [&] {
            // A handler that must not run during the call hands itself on and returns.
            handlerWentOn = !framework::deferredUntilServiceCallEnds(this, [&order] {
                order << QStringLiteral("handler again");
            });
            afterServiceCall(this, [&order] { order << QStringLiteral("first deferred"); });
            afterServiceCall(gone, [&order] { order << QStringLiteral("of a deleted object"); });
            afterServiceCall(this, [&order] { order << QStringLiteral("second deferred"); });
            delete gone;
            deferred = true;
        });
        waitForServiceCall([&] {
            waitFor(deferred);
            return 0;
        });
        order << QStringLiteral("caller goes on");
        QTRY_COMPARE(order, (QStringList{QStringLiteral("caller goes on"), QStringLiteral("handler again"),
                                         QStringLiteral("first deferred"), QStringLiteral("second deferred")}));
        QVERIFY(!handlerWentOn);
        QVERIFY(!framework::deferredUntilServiceCallEnds(this, [] { QFAIL("runs only when deferred"); }));
    }

    void deferredWorkWaitsForACallThatEarlierDeferredWorkStarted()
    {
        QStringList order;
        std::atomic<bool> deferred = false;
        QTimer::singleShot(1, this, [&] {
            // The first deferred handler makes a call of its own; the second must not run inside it.
            afterServiceCall(this, [this, &order] {
                std::atomic<bool> ticked = false;
                QTimer::singleShot(1, this, [&ticked] { ticked = true; });
                waitForServiceCall([&ticked] {
                    waitFor(ticked);
                    return 0;
                });
                order << QStringLiteral("first's call ended");
            });
            afterServiceCall(this, [&order] {
                order << (serviceCallInProgress() ? QStringLiteral("second during a call") : QStringLiteral("second"));
            });
            deferred = true;
        });
        waitForServiceCall([&] {
            waitFor(deferred);
            return 0;
        });
        QTRY_COMPARE(order, (QStringList{QStringLiteral("first's call ended"), QStringLiteral("second")}));
    }
};

QTEST_GUILESS_MAIN(ServiceCallWaitTest)
#include "tst_ServiceCallWait.moc"
