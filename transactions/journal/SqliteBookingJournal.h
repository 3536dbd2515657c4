#pragma once

#include "BookingJournal.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace storage {
class Database;
}

namespace transactions {

// How long and how much of the settled record is kept. Unknown outcomes that the staff have not
// confirmed are never dropped.
struct JournalLimits {
    int keepDays = 90;
    int maxSettledEntries = 10000;
};

// The booking journal in a SQLite file of the program folder (db/journal.sqlite), owner-only
// together with its WAL and shared-memory files. Each entry is committed to disk before the
// request leaves. A journal that cannot be opened or written never stops a booking: the failure
// is traced and `onFirstFailure` runs once, so that the terminal can warn the staff.
class SqliteBookingJournal final : public BookingJournal {
public:
    // Opens or creates the journal. Entries a crash left without an outcome become unknown;
    // settled entries older than the limits allow are dropped.
    SqliteBookingJournal(const std::filesystem::path &file, const QDateTime &now,
                         std::function<void()> onFirstFailure = {}, JournalLimits limits = {});
    ~SqliteBookingJournal() override;

    bool available() const { return m_db != nullptr; }

    std::optional<long long> written(const JournalBooking &booking) override;
    void settled(long long id, JournalOutcome outcome, int code) override;

    // Unknown outcomes the staff have not confirmed yet, oldest first: all of them, or those of
    // one card of one project.
    std::vector<JournalEntry> unchecked() const;
    std::vector<JournalEntry> unchecked(const std::string &projectCode, long long cardNumber) const;
    // The staff have checked the card: the entry is settled and shows no more.
    void confirmChecked(long long id);
    void chipMayDiffer(const std::string &projectCode, long long cardNumber, const QDateTime &time) override;
    // A card whose chip may differ from the service and that the staff have not checked yet.
    bool chipMayDifferOn(const std::string &projectCode, long long cardNumber) const;
    // The staff have checked the card's balance: its record goes.
    void confirmChipChecked(const std::string &projectCode, long long cardNumber);
    // Every entry kept, oldest first.
    std::vector<JournalEntry> entries() const;

private:
    enum class Selection { All, Unchecked, UncheckedOfCard };
    std::vector<JournalEntry> select(Selection selection, const std::string &projectCode = {},
                                     long long cardNumber = 0) const;
    void prune(const QDateTime &now);
    void failed(const char *what, const std::exception &error) const;

    std::unique_ptr<storage::Database> m_db;
    std::function<void()> m_onFirstFailure;
    JournalLimits m_limits;
    mutable bool m_warned = false;
};

} // namespace transactions
