/*
 * Tracks the service gesture in m_state: 0 idle, 1 after a title press, 2 after a clock press.
 * Each press becomes an action for the main window.
 */
#include "ServiceGesture.h"

#include <Qt>

namespace terminal::mainloop {

namespace {
constexpr int kTuesday = 2;
constexpr int kJuly = 7;
} // namespace

ServiceGesture::Action ServiceGesture::titlePressed(bool transactionEmbedded)
{
    m_state = transactionEmbedded ? 0 : 1;
    return Action::HideLookupFields;
}

ServiceGesture::Action ServiceGesture::clockPressed(bool transactionEmbedded, const QDate &today)
{
    if (transactionEmbedded)
        return Action::None;
    if (m_state == 1) {
        m_state = 2;
        return Action::None;
    }
    if (m_state == 2 && today.dayOfWeek() == kTuesday && today.month() == kJuly)
        return Action::ShowLookupFields;
    return Action::None;
}

ServiceGesture::Action ServiceGesture::keyPressed(int key, bool cardPrinterKeyB)
{
    if (m_state == 2 && key == Qt::Key_A)
        return Action::ShowLookupFields;
    if (m_state == 2 && key == Qt::Key_B && cardPrinterKeyB)
        return Action::SetCardPrinter;
    // Any other key, and A or B outside state 2, returns the gesture to idle.
    m_state = 0;
    return Action::None;
}

} // namespace terminal::mainloop
