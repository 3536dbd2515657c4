/*
 * Keeps the booking journal in a SQLite file: a bookings table of requests and their outcomes, and
 * a chip_differences table keyed by project and card. The constructor opens and migrates the file,
 * marks entries left pending as unknown, and prunes. written inserts a pending row before the
 * request leaves, and settled updates that row by id. Each public method catches database errors,
 * traces them and reports only the first through the callback. After a failed open m_db is null,
 * and each method does nothing or returns an empty answer.
 */
#include "SqliteBookingJournal.h"

#include <SqliteDatabase.h>
#include <Trace.h>

#include <system_error>

namespace transactions {
namespace {

// Fixed-width text makes string comparison in SQL order times correctly, which the written < ?
// test in prune relies on.
constexpr char kTimeFormat[] = "yyyy-MM-ddTHH:mm:ss";

// Every statement uses IF NOT EXISTS, so running the schema on an existing journal changes
// nothing; later columns arrive through addChipColumn instead.
constexpr const char *kSchema = "CREATE TABLE IF NOT EXISTS bookings ("
                                " id INTEGER PRIMARY KEY,"
                                " written TEXT NOT NULL,"
                                " project TEXT NOT NULL,"
                                " card INTEGER NOT NULL,"
                                " kind INTEGER NOT NULL,"
                                " value INTEGER NOT NULL,"
                                " in_cents INTEGER NOT NULL,"
                                " outcome INTEGER NOT NULL,"
                                " code INTEGER NOT NULL DEFAULT 0,"
                                " checked INTEGER NOT NULL DEFAULT 0,"
                                " chip INTEGER NOT NULL DEFAULT 0);"
                                "CREATE INDEX IF NOT EXISTS bookings_open ON bookings (outcome, checked);"
                                "CREATE INDEX IF NOT EXISTS bookings_written ON bookings (written);"
                                // Cards whose chip may differ from the service, until checked; never
                                // pruned.
                                "CREATE TABLE IF NOT EXISTS chip_differences ("
                                " project TEXT NOT NULL,"
                                " card INTEGER NOT NULL,"
                                " noted TEXT NOT NULL,"
                                " PRIMARY KEY (project, card));";

// The outcomes as stored; the SQL below names them by number.
static_assert(static_cast<int>(JournalOutcome::Pending) == 0 && static_cast<int>(JournalOutcome::Booked) == 1
              && static_cast<int>(JournalOutcome::Refused) == 2 && static_cast<int>(JournalOutcome::NotSent) == 3
              && static_cast<int>(JournalOutcome::Unknown) == 4);

// Entries that need nobody's attention any more: a known outcome, or an unknown one checked.
constexpr std::string_view kSettled = "(outcome IN (1, 2, 3) OR checked = 1)";
// This column order is the index order entryOf reads, so the two must change together.
constexpr std::string_view kColumns = "SELECT id, written, project, card, kind, value, in_cents, outcome, code, checked, "
                                      "chip FROM bookings ";

QString timeText(const QDateTime &time)
{
    return time.toString(QString::fromLatin1(kTimeFormat));
}

JournalEntry entryOf(const storage::Statement &row)
{
    JournalEntry e;
    e.id = row.integer(0);
    // A stored time that does not match the format yields an invalid QDateTime rather than an
    // error.
    e.booking.time = QDateTime::fromString(QString::fromStdString(row.text(1)), QString::fromLatin1(kTimeFormat));
    e.booking.projectCode = row.text(2);
    e.booking.cardNumber = row.integer(3);
    e.booking.kind = static_cast<JournalKind>(row.integer(4));
    e.booking.value = row.integer(5);
    e.booking.valueInCents = row.integer(6) != 0;
    e.outcome = static_cast<JournalOutcome>(row.integer(7));
    e.code = static_cast<int>(row.integer(8));
    e.checked = row.integer(9) != 0;
    e.booking.chipWritten = row.integer(10) != 0;
    return e;
}

// Journals written before the chip column came get it (off for their entries).
void addChipColumn(storage::Database &db)
{
    bool present = false;
    auto columns = db.prepare("PRAGMA table_info(bookings)");
    while (columns.step())
        present = present || columns.text(1) == "chip";
    if (!present)
        db.exec("ALTER TABLE bookings ADD COLUMN chip INTEGER NOT NULL DEFAULT 0");
}

} // namespace

SqliteBookingJournal::SqliteBookingJournal(const std::filesystem::path &file, const QDateTime &now,
                                           std::function<void()> onFirstFailure, JournalLimits limits)
    : m_onFirstFailure(std::move(onFirstFailure)), m_limits(limits)
{
    try {
        // The database creates the file owner-only before SQLite opens it.
        std::error_code ignored;
        // Errors are ignored here; the database open that follows decides whether the journal
        // works.
        std::filesystem::create_directories(file.parent_path(), ignored);
        auto db = std::make_unique<storage::Database>(file.string());
        // Write-ahead logging lets readers and the writer work without blocking each other.
        db->exec("PRAGMA journal_mode = WAL");
        // Each entry is on disk before its request leaves.
        db->exec("PRAGMA synchronous = FULL");
        db->exec(kSchema);
        addChipColumn(*db);
        // Written before a crash and never settled: the request may have reached the service.
        db->exec("UPDATE bookings SET outcome = 4 WHERE outcome = 0");
        // m_db is set only after every step so far has succeeded. A throw from prune is caught as
        // well and resets it, so the journal is then treated as not open.
        m_db = std::move(db);
        prune(now);
    } catch (const std::exception &error) {
        m_db.reset();
        failed("not opened", error);
    }
}

SqliteBookingJournal::~SqliteBookingJournal() = default;

std::optional<long long> SqliteBookingJournal::written(const JournalBooking &b)
{
    if (!m_db) {
        protocol::Trace("Booking journal: not written (not open)");
        return std::nullopt;
    }
    try {
        // The outcome starts at 0 (pending), and code and checked take their default of 0.
        m_db->prepare("INSERT INTO bookings (written, project, card, kind, value, in_cents, chip, outcome) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, 0)")
            .bind(1, timeText(b.time).toStdString())
            .bind(2, b.projectCode)
            .bind(3, b.cardNumber)
            .bind(4, static_cast<long long>(b.kind))
            .bind(5, b.value)
            .bind(6, b.valueInCents ? 1LL : 0LL)
            .bind(7, b.chipWritten ? 1LL : 0LL)
            .run();
        const long long id = m_db->lastInsertId();
        // A pruning failure is reported, but the id is still returned because the entry itself is
        // already stored.
        try {
            prune(b.time);
        } catch (const std::exception &error) {
            failed("not pruned", error);
        }
        return id;
    } catch (const std::exception &error) {
        failed("not written", error);
        return std::nullopt;
    }
}

void SqliteBookingJournal::settled(long long id, JournalOutcome outcome, int code)
{
    if (!m_db)
        return;
    try {
        // An id with no row updates nothing and raises no error.
        m_db->prepare("UPDATE bookings SET outcome = ?, code = ? WHERE id = ?")
            .bind(1, static_cast<long long>(outcome))
            .bind(2, static_cast<long long>(code))
            .bind(3, id)
            .run();
    } catch (const std::exception &error) {
        failed("outcome not written", error);
    }
}

void SqliteBookingJournal::confirmChecked(long long id)
{
    if (!m_db)
        return;
    try {
        m_db->prepare("UPDATE bookings SET checked = 1 WHERE id = ?").bind(1, id).run();
    } catch (const std::exception &error) {
        failed("check not written", error);
    }
}

void SqliteBookingJournal::chipMayDiffer(const std::string &projectCode, long long cardNumber, const QDateTime &time)
{
    if (!m_db)
        return;
    try {
        // INSERT OR REPLACE on the (project, card) key keeps one row per card, so a repeated
        // difference only refreshes its noted time.
        m_db->prepare("INSERT OR REPLACE INTO chip_differences (project, card, noted) VALUES (?, ?, ?)")
            .bind(1, projectCode)
            .bind(2, cardNumber)
            .bind(3, timeText(time).toStdString())
            .run();
    } catch (const std::exception &error) {
        failed("chip difference not written", error);
    }
}

bool SqliteBookingJournal::chipMayDifferOn(const std::string &projectCode, long long cardNumber) const
{
    if (!m_db)
        return false;
    try {
        storage::Statement row = m_db->prepare("SELECT 1 FROM chip_differences WHERE project = ? AND card = ?");
        row.bind(1, projectCode).bind(2, cardNumber);
        // True when a row exists; the primary key allows at most one.
        return row.step();
    } catch (const std::exception &error) {
        failed("not read", error);
        return false;
    }
}

void SqliteBookingJournal::confirmChipChecked(const std::string &projectCode, long long cardNumber)
{
    if (!m_db)
        return;
    try {
        // Deleting is the confirmation: chipMayDifferOn answers false from then until a new
        // difference is recorded.
        m_db->prepare("DELETE FROM chip_differences WHERE project = ? AND card = ?")
            .bind(1, projectCode)
            .bind(2, cardNumber)
            .run();
    } catch (const std::exception &error) {
        failed("check not written", error);
    }
}

std::vector<JournalEntry> SqliteBookingJournal::unchecked() const
{
    return select(Selection::Unchecked);
}

std::vector<JournalEntry> SqliteBookingJournal::unchecked(const std::string &projectCode, long long cardNumber) const
{
    return select(Selection::UncheckedOfCard, projectCode, cardNumber);
}

std::vector<JournalEntry> SqliteBookingJournal::entries() const
{
    return select(Selection::All);
}

std::vector<JournalEntry> SqliteBookingJournal::select(Selection selection, const std::string &projectCode,
                                                       long long cardNumber) const
{
    std::vector<JournalEntry> found;
    if (!m_db)
        return found;
    std::string sql(kColumns);
    // Unknown (4) and unchecked. All adds no filter and so also returns settled entries.
    if (selection == Selection::Unchecked)
        sql += "WHERE outcome = 4 AND checked = 0 ";
    else if (selection == Selection::UncheckedOfCard)
        sql += "WHERE outcome = 4 AND checked = 0 AND project = ? AND card = ? ";
    sql += "ORDER BY id";
    try {
        storage::Statement rows = m_db->prepare(sql);
        // Binding happens only for the per-card selection, which keeps the placeholder numbers
        // matching the SQL built above.
        if (selection == Selection::UncheckedOfCard)
            rows.bind(1, projectCode).bind(2, cardNumber);
        while (rows.step())
            found.push_back(entryOf(rows));
    } catch (const std::exception &error) {
        failed("not read", error);
    }
    return found;
}

void SqliteBookingJournal::prune(const QDateTime &now)
{
    // First rule: settled entries older than keepDays are deleted. Unknown, unchecked entries stay
    // whatever their age.
    m_db->prepare("DELETE FROM bookings WHERE written < ? AND " + std::string(kSettled))
        .bind(1, timeText(now.addDays(-m_limits.keepDays)).toStdString())
        .run();
    // Second rule: the newest maxSettledEntries settled entries are kept. LIMIT -1 means no limit,
    // so the OFFSET skips the kept rows and selects every older one. For example, with a limit of
    // 1000 and 1003 settled entries, the three lowest ids go.
    m_db->prepare("DELETE FROM bookings WHERE id IN (SELECT id FROM bookings WHERE " + std::string(kSettled)
                  + " ORDER BY id DESC LIMIT -1 OFFSET ?)")
        .bind(1, static_cast<long long>(m_limits.maxSettledEntries))
        .run();
}

void SqliteBookingJournal::failed(const char *what, const std::exception &error) const
{
    protocol::Trace(std::string("Booking journal: ") + what + ": " + error.what());
    // The first failure flips m_warned, so the callback fires once per journal even though every
    // failure is traced.
    if (!std::exchange(m_warned, true) && m_onFirstFailure)
        m_onFirstFailure();
}

} // namespace transactions
