#pragma once

#include <QString>

namespace projects::partners {

// The waiting screen's text: "Wachten op pas scan" (language 0), "Waiting for card scan".
QString profXWaitingText(int language);
// The status line while an amount waits for its card; `amount` as the terminal shows it (money
// in cents entry, the plain number otherwise). The reset button cancels it.
QString profXReceivedText(int language, const QString &amount);
// The status line when an amount is not booked: above the maximum, expired without a card,
// cancelled, or a direction the card's form cannot take.
QString profXRefusedText(int language, const QString &amount);
QString profXExpiredText(int language, const QString &amount);
QString profXDirectionRefusedText(int language, const QString &amount);
// The entry field's text for an amount: the amount itself in whole-number entry, else the
// amount in cents as currency text with two decimals ("123,45").
QString profXEntryText(int amount, bool centsEntry);

// The reset button's place on the waiting screen.
inline constexpr int kWaitingResetLeft = 20;

} // namespace projects::partners
