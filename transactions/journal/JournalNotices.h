#pragma once

#include "BookingJournal.h"
#include "UncheckedBookings.h"

#include <AmountFormat.h>

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace transactions {

class SqliteBookingJournal;

// The terminal's booking journal and what the staff are told about it: a one-time warning when it
// cannot be written, and the bookings whose outcome is unknown, asked about until the staff
// confirm they have checked them. The screen supplies the dialogs.
class JournalNotices {
public:
    struct Dialogs {
        std::function<void(const QString &text)> warn;     // a message
        std::function<void()> alert;                       // before the first question (a sound)
        std::function<bool(const QString &text)> confirmed; // the question; true when checked
    };

    // `file` is the journal's SQLite file; `language` and `projectCode` those of the terminal.
    JournalNotices(const QString &file, const QDateTime &now, int language, std::string projectCode,
                   FormatAmountFn formatAmount, Dialogs dialogs);
    ~JournalNotices();

    // The journal the booking flow writes to.
    std::shared_ptr<BookingJournal> journal() const;
    // Every unknown outcome (at the end of start-up), or those of one card (after its lookup)
    // together with the card's chip difference.
    void ask(std::optional<long long> cardNumber = std::nullopt);
    // An inserted chip card's balance compared with the service's: a difference goes on record
    // and is asked about at once (and at each lookup of the card until the staff confirm).
    void compareChip(long long cardNumber, long long chipBalance, long long serviceBalance);

private:
    void askChip(long long cardNumber, const std::optional<ChipBalances> &balances);

    std::shared_ptr<SqliteBookingJournal> m_journal;
    int m_language;
    std::string m_projectCode;
    FormatAmountFn m_formatAmount;
    Dialogs m_dialogs;
};

} // namespace transactions
