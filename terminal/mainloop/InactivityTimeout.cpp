/*
 * Decides when the inactivity timer runs and when a tick counts, and turns an inactive time into a
 * countdown label.
 */
#include "InactivityTimeout.h"

namespace terminal::mainloop {

bool timeoutTimerRuns(const TimeoutConditions &c)
{
    return c.timeoutOn && !c.posReceiverOn && c.customerOrGiftCardPanelShown && c.cardHasCustomer;
}

bool timeoutTickCounts(const TimeoutTickConditions &c)
{
    return !c.vehicleProductScreenOpen && c.barcodeMode && !c.newCustomerBeingTyped;
}

Countdown countdownFor(qint64 inactiveMs)
{
    // A clock that went backwards counts as fresh activity.
    const qint64 seconds = inactiveMs > 0 ? inactiveMs / 1000 : 0;
    if (seconds > kCountdownEndSeconds)
        return {QString(), true};
    if (seconds < kCountdownStartSeconds)
        return {};
    const qint64 left = kCountdownEndSeconds - seconds;
    // At 18 s the remaining count is 11 and stays hidden, so the label first shows at 19 s as 10.
    // At 29 s it shows 0, and 30 s expires.
    if (left == 11)
        return {};
    return {QString::number(left), false};
}

} // namespace terminal::mainloop
