/*
 * Counts keys that arrive within the interval of each other; Enter reports a scan when that run is
 * long enough, then resets it.
 */
#include "ScanTiming.h"

namespace devices::input {

bool ScanTiming::character(qint64 tickMs)
{
    const bool begins = !follows(tickMs);
    m_run = begins ? 1 : m_run + 1;
    m_lastMs = tickMs;
    return begins;
}

bool ScanTiming::enterEndsScan(qint64 tickMs)
{
    const bool scan = follows(tickMs) && m_run >= kMinimumScanLength;
    m_run = 0;
    return scan;
}

} // namespace devices::input
