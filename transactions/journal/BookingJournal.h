#pragma once

#include <QDateTime>

#include <optional>
#include <string>

namespace transactions {

// The terminal's own record of every booking request, written before the request leaves and
// settled when its reply (or failure) is known. A request whose outcome is unknown stays on
// record until the staff confirm they have checked the card; nothing is ever resent from it.
// It holds no token, no block and nothing secret: card, project, kind, value, time, outcome.

// A deposit deduction is the deposit service's part of a redemption, on record as the booking is.
enum class JournalKind { Add = 0, Subtract = 1, Visit = 2, DepositDeduction = 3 };

enum class JournalOutcome {
    Pending = 0,  // written, no reply yet (after a crash: unknown)
    Booked = 1,   // the service answered with success
    Refused = 2,  // the service answered with a refusal (code)
    NotSent = 3,  // the request never left
    Unknown = 4,  // the request left and no usable reply came
};

struct JournalBooking {
    long long cardNumber = 0;
    std::string projectCode;
    JournalKind kind = JournalKind::Add;
    long long value = 0;
    bool valueInCents = false; // money in cents; points or units otherwise
    QDateTime time;
    bool chipWritten = false;  // the card's chip was written before the request left
};

struct JournalEntry {
    long long id = 0;
    JournalBooking booking;
    JournalOutcome outcome = JournalOutcome::Pending;
    int code = 0;         // the service's code of a refusal
    bool checked = false; // the staff confirmed they checked an unknown outcome
};

// The booking's port to the journal.
class BookingJournal {
public:
    virtual ~BookingJournal() = default;
    // Before the request is sent. Nothing when the journal could not write it: the booking goes on.
    virtual std::optional<long long> written(const JournalBooking &booking) = 0;
    virtual void settled(long long id, JournalOutcome outcome, int code) = 0;
    // The card's chip may hold another balance than the service (written and not set back): kept
    // on record until the staff confirm they checked the card.
    virtual void chipMayDiffer(const std::string &projectCode, long long cardNumber, const QDateTime &time)
    {
        (void)projectCode, (void)cardNumber, (void)time;
    }
};

// One request's entry: written when the record is made, settled once. An entry still open when
// the record ends (an exception on the way) is settled as unknown. Without a journal it does nothing.
class JournalRecord {
public:
    JournalRecord(BookingJournal *journal, const JournalBooking &booking);
    ~JournalRecord();
    JournalRecord(const JournalRecord &) = delete;
    JournalRecord &operator=(const JournalRecord &) = delete;

    void settle(JournalOutcome outcome, int code = 0);

private:
    BookingJournal *m_journal;
    std::optional<long long> m_id;
};

} // namespace transactions
