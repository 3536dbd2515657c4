#pragma once

#include <cstdint>

namespace customers {

// After repeated wrong PINs the next try waits: nothing after the first two, then 5 seconds,
// doubling with every further wrong PIN up to a minute. Times are millisecond ticks of the
// caller's clock.
class LoginThrottle {
public:
    static constexpr int kFreeAttempts = 2;
    static constexpr std::int64_t kFirstWaitMs = 5000;
    static constexpr std::int64_t kLongestWaitMs = 60000;

    void recordFailure(std::int64_t nowMs);
    // Milliseconds until the next try is allowed; 0 when it is allowed now.
    std::int64_t remainingMs(std::int64_t nowMs) const;
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
    std::int64_t m_nextTryMs = 0;
};

} // namespace customers
