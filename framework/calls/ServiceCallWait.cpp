#include "ServiceCallWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace framework {
namespace {

// Calls waiting now (nested when a handler that runs during a wait makes a call of its own, such
// as the error report), and what waits for them to end.
int g_waiting = 0;

struct Deferred {
    QPointer<QObject> context;
    std::function<void()> action;
};
std::vector<Deferred> g_deferred;

bool onApplicationThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void releaseDeferred()
{
    // Queued behind the events already posted, so they run after the handler that made the call.
    // One that finds the next call waiting (started by an earlier one) waits for that call too.
    for (Deferred &deferred : std::exchange(g_deferred, {}))
        if (QObject *context = deferred.context)
            QMetaObject::invokeMethod(
                context,
                [context, action = std::move(deferred.action)]() mutable {
                    afterServiceCall(context, std::move(action));
                },
                Qt::QueuedConnection);
}

} // namespace

bool serviceCallInProgress()
{
    return g_waiting > 0;
}

void afterServiceCall(QObject *context, std::function<void()> action)
{
    if (!serviceCallInProgress()) {
        action();
        return;
    }
    g_deferred.push_back({context, std::move(action)});
}

bool deferredUntilServiceCallEnds(QObject *context, std::function<void()> again)
{
    if (!serviceCallInProgress())
        return false;
    afterServiceCall(context, std::move(again));
    return true;
}

namespace detail {

void runWhileWaiting(const std::function<void()> &job)
{
    if (!onApplicationThread()) {
        job();
        return;
    }

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                job();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error &) {
        job(); // no thread to be had: the call blocks, bounded by its time-out
        return;
    }

    // Ends the wait however the loop is left. Normally the worker has finished by then; when the
    // application ends meanwhile, the loop returns early and this waits out the call's time-out.
    struct Waiting {
        std::thread &worker;
        explicit Waiting(std::thread &w) : worker(w) { ++g_waiting; }
        ~Waiting()
        {
            worker.join();
            if (--g_waiting == 0)
                releaseDeferred();
        }
    };
    {
        const Waiting waiting(worker);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace detail
} // namespace framework
