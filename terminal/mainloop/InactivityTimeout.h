#pragma once

#include "Clock.h"

#include <QString>

namespace terminal::mainloop {

// When the inactivity time-out timer runs at all (re-evaluated whenever the screen changes).
struct TimeoutConditions {
    bool timeoutOn = false;          // setting `timeout`
    bool posReceiverOn = false;      // the point-of-sale amount receiver
    bool customerOrGiftCardPanelShown = false;
    bool cardHasCustomer = false;
};
bool timeoutTimerRuns(const TimeoutConditions &conditions);

// What stops one tick from counting.
struct TimeoutTickConditions {
    bool vehicleProductScreenOpen = false;
    bool barcodeMode = false;
    bool newCustomerBeingTyped = false; // barcode mode, surname field enabled, save button visible
};
bool timeoutTickCounts(const TimeoutTickConditions &conditions);

// The count-down label for an inactivity time: empty below 18 s; from 18 s on 29 minus the
// elapsed whole seconds, except that 11 is never shown; beyond 29 whole seconds the time-out
// fires.
struct Countdown {
    QString label;
    bool expired = false;
    bool operator==(const Countdown &) const = default;
};

inline constexpr int kCountdownStartSeconds = 18;
inline constexpr int kCountdownEndSeconds = 29;

Countdown countdownFor(qint64 inactiveMs);

// The last activity and the count since then.
class InactivityTimer {
public:
    explicit InactivityTimer(const Clock &clock) : m_clock(clock), m_lastActivity(clock.tickMs()) {}

    // A key or mouse button press, or a reset of the screen.
    void activity() { m_lastActivity = m_clock.tickMs(); }
    qint64 inactiveMs() const { return m_clock.tickMs() - m_lastActivity; }
    Countdown countdown() const { return countdownFor(inactiveMs()); }

private:
    const Clock &m_clock;
    qint64 m_lastActivity;
};

} // namespace terminal::mainloop
