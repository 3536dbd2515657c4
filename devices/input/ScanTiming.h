#pragma once

#include "KeyCollector.h"

#include <QtGlobal>

namespace devices::input {

// Tells a reader's scan from typing by its timing, as the key collector does: keys that follow
// each other within the key-input interval belong to one code. A run of at least a card code's
// length ended by Enter within the interval is a scan.
class ScanTiming {
public:
    static constexpr int kMinimumScanLength = 10; // shorter codes are no card (ScanDispatch)

    explicit ScanTiming(int intervalMs = kDefaultKeyInputInterval) : m_intervalMs(intervalMs) {}

    // A character key at `tickMs`; true when it begins a new run.
    bool character(qint64 tickMs);
    // Enter at `tickMs`: true when it ends a scan. The run ends either way.
    bool enterEndsScan(qint64 tickMs);

private:
    bool follows(qint64 tickMs) const { return m_run > 0 && tickMs - m_lastMs <= m_intervalMs; }

    int m_intervalMs;
    qint64 m_lastMs = 0;
    int m_run = 0;
};

} // namespace devices::input
