#pragma once

#include <QString>

namespace projects::partners {

// The waiting screen's text: "Wachten op pas scan" (language 0), "Waiting for card scan".
QString profXWaitingText(int language);
// The status line while an amount waits for its card.
QString profXReceivedText(int language, int amount);
// The entry field's text for an amount: the amount itself in whole-number entry, else the
// amount in cents as currency text with two decimals ("123,45").
QString profXEntryText(int amount, bool centsEntry);

// The reset button's place on the waiting screen.
inline constexpr int kWaitingResetLeft = 20;

} // namespace projects::partners
