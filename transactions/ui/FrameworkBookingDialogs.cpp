/*
 * Shows booking messages through TPDialog, and lets both gift card dialogs return true without
 * changing the choice.
 */
#include "FrameworkBookingDialogs.h"

#include <dialogs/TPDialog.h>

namespace transactions {

void FrameworkBookingDialogs::message(const QString &text)
{
    framework::TPDialog::Message(text);
}

bool FrameworkBookingDialogs::giftCompanyDialog(GiftCardChoice &)
{
    return true;
}

bool FrameworkBookingDialogs::giftNoteDialog(GiftCardChoice &)
{
    return true;
}

} // namespace transactions
