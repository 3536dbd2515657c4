/*
 * Counts wrong PINs and sets the earliest next try: the third failure waits 5000 ms, the fourth
 * 10000, doubling until capped at 60000.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace customers {

void LoginThrottle::recordFailure(std::int64_t nowMs)
{
    ++m_failures;
    if (m_failures <= kFreeAttempts)
        return;
    std::int64_t wait = kFirstWaitMs;
    for (int extra = m_failures - kFreeAttempts - 1; extra > 0 && wait < kLongestWaitMs; --extra)
        wait *= 2;
    m_nextTryMs = nowMs + std::min(wait, kLongestWaitMs);
}

std::int64_t LoginThrottle::remainingMs(std::int64_t nowMs) const
{
    return std::max<std::int64_t>(0, m_nextTryMs - nowMs);
}

} // namespace customers
