#pragma once

#include <QDate>

namespace terminal::mainloop {

// The hidden gesture that opens the hand-lookup fields for the service staff: a press on the
// title (state 1), then a press on the clock (state 2), then the key A. In state 2 a press on
// the clock on a Tuesday in July opens them as well.
class ServiceGesture {
public:
    enum class Action {
        None,
        HideLookupFields,
        ShowLookupFields, // and focus the card number field
        SetCardPrinter,   // project rule: key B makes the card printer the default printer
    };

    int state() const { return m_state; }

    // transactionEmbedded: the transaction form sits inside the main window.
    Action titlePressed(bool transactionEmbedded);
    Action clockPressed(bool transactionEmbedded, const QDate &today);
    // A key press on the main window. `key` is the key's letter in upper case (Qt::Key_A ...).
    Action keyPressed(int key, bool cardPrinterKeyB);

private:
    int m_state = 0;
};

} // namespace terminal::mainloop
