#pragma once

#include "BookingJournal.h"

#include <AmountFormat.h>

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace transactions {

class SqliteBookingJournal;

// The notice of one booking whose outcome is unknown: what was sent (card number, the amount with
// its direction, date and time) and the question whether the staff have checked the card. Dutch
// for language 0, English for every other language. Money goes through `formatAmount`.
QString uncheckedBookingText(const JournalEntry &entry, int language, const FormatAmountFn &formatAmount);

// A booking whose outcome is unknown wrote the card's chip before it was sent: card and server
// may differ until the balance is checked.
QString chipWrittenText(int language);

// The question about a card whose chip may differ from the service; with the two balances when
// they were compared at the card's insertion.
struct ChipBalances {
    long long chip = 0;
    long long service = 0;
};
QString chipMayDifferText(long long cardNumber, int language, const std::optional<ChipBalances> &balances);

// The one-time warning when the journal cannot be opened or written.
QString journalUnavailableText(int language);

// Asks about each entry in turn (`confirmed` shows the text and returns true when the staff
// confirm they have checked it); confirmed entries are marked checked, the others show again.
void askAboutUncheckedBookings(SqliteBookingJournal &journal, const std::vector<JournalEntry> &entries,
                               int language, const FormatAmountFn &formatAmount,
                               const std::function<bool(const QString &text)> &confirmed);

} // namespace transactions
