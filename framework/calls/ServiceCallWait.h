#pragma once

// A service call may take as long as its time-out. Rather than freezing the window for that long,
// the call runs on a worker thread while the user-interface thread waits in a local event loop:
// the window repaints and timers run, and user input (keys, mouse) waits until the call is over,
// as it would behind a blocking call.
//
// Whatever else runs meanwhile - timers, socket messages, device events - must not reset the
// screen or start another call. Their handlers either skip their turn while
// serviceCallInProgress() is true (repeating timers), or hand their work to afterServiceCall().

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;

namespace framework {

// True while a service call waits. User-interface thread only.
bool serviceCallInProgress();

// Runs `action` at once when no call waits; otherwise after the waiting call has ended, once
// the handler that made the call has returned. Dropped when `context` is gone by then.
void afterServiceCall(QObject *context, std::function<void()> action);

// For a handler that must not run while a call waits: false when no call waits (the handler goes
// on); otherwise `again` is handed to afterServiceCall() and the handler returns.
bool deferredUntilServiceCallEnds(QObject *context, std::function<void()> again);

namespace detail {
// Runs `job` as described above, or in place when there is no application or this is not its
// thread. Rethrows what the job threw.
void runWhileWaiting(const std::function<void()> &job);
} // namespace detail

// Runs `call` - a blocking request with its own time-out, touching nothing of the screen - and
// returns its result or rethrows its exception.
template <typename Call>
std::invoke_result_t<Call &> waitForServiceCall(Call &&call)
{
    std::optional<std::invoke_result_t<Call &>> result;
    detail::runWhileWaiting([&] { result.emplace(call()); });
    return std::move(*result);
}

} // namespace framework
