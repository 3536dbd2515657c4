// The booking journal on a real SQLite file: outcomes kept, a crash between writing and the reply,
// checking by the staff, the bounds of the record, owner-only files and a journal that cannot be
// written.
#include "JournalNotices.h"
#include "SqliteBookingJournal.h"
#include "UncheckedBookings.h"

#include <SqliteDatabase.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <stdexcept>

namespace transactions {
namespace {

using protocol::testing::TempDir;

// A fixed moment keeps formatted times ("15-12-2026 10:23") and the ages used for pruning
// predictable.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 23));

// Splits cents into whole units and a zero-padded two-digit remainder: 2500 gives "25,00", or "€
// 25,00" with the currency.
QString euros(qint64 cents, bool withCurrency)
{
    const QString number = QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
    return withCurrency ? QStringLiteral("\u20ac ") + number : number;
}

// An Add of 2500 in cents on project 220100; the chip mark keeps its default, which the first test
// reads back as false.
JournalBooking booking(long long card, QDateTime time = kNow, std::string project = "220100")
{
    return {card, std::move(project), JournalKind::Add, 2500, true, std::move(time)};
}

std::vector<long long> idsOf(const std::vector<JournalEntry> &entries)
{
    std::vector<long long> ids;
    for (const JournalEntry &e : entries)
        ids.push_back(e.id);
    return ids;
}

// Only the nine permission bits are returned. A failed stat gives 0, so a missing file fails any
// 0600 check.
mode_t permissions(const std::filesystem::path &file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

class BookingJournalTest : public ::testing::Test {
protected:
    TempDir dir;
    // Most tests never create the db folder themselves, so opening the journal has to make it.
    const std::filesystem::path file = dir.path() / "db" / "journal.sqlite";
};

// A journal written before the chip mark existed opens, keeps its entries and takes the mark.
TEST_F(BookingJournalTest, OlderJournalTakesTheChipMark)
{
    // The table has no chip column. Its one row must still come back among the unchecked entries,
    // ahead of the new one, with the chip mark false.
    std::filesystem::create_directories(file.parent_path());
    {
        storage::Database old(file.string());
        old.exec("CREATE TABLE bookings (id INTEGER PRIMARY KEY, written TEXT NOT NULL, project TEXT NOT NULL,"
                 " card INTEGER NOT NULL, kind INTEGER NOT NULL, value INTEGER NOT NULL, in_cents INTEGER NOT NULL,"
                 " outcome INTEGER NOT NULL, code INTEGER NOT NULL DEFAULT 0, checked INTEGER NOT NULL DEFAULT 0);"
                 "INSERT INTO bookings (written, project, card, kind, value, in_cents, outcome)"
                 " VALUES ('2026-12-15T10:00:00', '220100', 7, 0, 100, 1, 4);");
    }
    SqliteBookingJournal journal(file, kNow);
    JournalBooking chip = booking(8);
    chip.chipWritten = true;
    // The new entry is settled as unknown so that both entries are unchecked, oldest first.
    const auto id = journal.written(chip);
    ASSERT_TRUE(id);
    journal.settled(*id, JournalOutcome::Unknown, 0);
    const std::vector<JournalEntry> open = journal.unchecked();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_FALSE(open[0].booking.chipWritten);
    EXPECT_TRUE(open[1].booking.chipWritten);
}

TEST_F(BookingJournalTest, EachRequestKeepsWhatWasSentAndItsOutcome)
{
    struct Case {
        JournalOutcome outcome;
        int code;
    };
    // One case per outcome; the refusal carries code 450 to show that codes survive a reopen.
    const Case cases[] = {{JournalOutcome::Booked, 0},
                          {JournalOutcome::Refused, 450},
                          {JournalOutcome::NotSent, 0},
                          {JournalOutcome::Unknown, 0}};
    {
        SqliteBookingJournal journal(file, kNow);
        ASSERT_TRUE(journal.available());
        // Card numbers rise by one per case, so the reopened entries can be matched to the cases
        // by position.
        long long card = 100001;
        for (const Case &c : cases) {
            const std::optional<long long> id = journal.written(booking(card++));
            ASSERT_TRUE(id);
            journal.settled(*id, c.outcome, c.code);
        }
    }
    // The first journal was destroyed at the end of the scope, so everything read here comes from
    // the file.
    SqliteBookingJournal reopened(file, kNow);
    const std::vector<JournalEntry> entries = reopened.entries();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].outcome, cases[i].outcome) << i;
        EXPECT_EQ(entries[i].code, cases[i].code) << i;
        EXPECT_EQ(entries[i].booking.cardNumber, 100001 + static_cast<long long>(i));
    }
    // Only the unknown outcome waits for the staff, with everything that was sent.
    const std::vector<JournalEntry> unchecked = reopened.unchecked();
    ASSERT_EQ(unchecked.size(), 1u);
    const JournalBooking &b = unchecked[0].booking;
    EXPECT_EQ(b.cardNumber, 100004);
    EXPECT_EQ(b.projectCode, "220100");
    EXPECT_EQ(b.kind, JournalKind::Add);
    EXPECT_EQ(b.value, 2500);
    EXPECT_TRUE(b.valueInCents);
    EXPECT_EQ(b.time, kNow);
}

TEST_F(BookingJournalTest, AnEntryACrashLeftWithoutOutcomeIsUnknownAtTheNextStart)
{
    // A process that writes the entry and dies before any reply: no destructor, no close.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteBookingJournal journal(file, kNow);
        const bool written = journal.written(booking(100001)).has_value();
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child exits with 0 only when the entry was actually written, so a failed write fails
    // here and not in the check below.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SqliteBookingJournal journal(file, kNow);
    const std::vector<JournalEntry> unchecked = journal.unchecked();
    ASSERT_EQ(unchecked.size(), 1u);
    EXPECT_EQ(unchecked[0].outcome, JournalOutcome::Unknown);
    EXPECT_EQ(unchecked[0].booking.cardNumber, 100001);
}

TEST_F(BookingJournalTest, ARecordSettlesOnceAndAnExceptionOnTheWayLeavesItUnknown)
{
    SqliteBookingJournal journal(file, kNow);
    {
        // A record settled explicitly keeps that outcome. The one below is destroyed by the
        // exception before settling and must end up unknown.
        JournalRecord answered(&journal, booking(100001));
        answered.settle(JournalOutcome::Booked);
    }
    try {
        JournalRecord interrupted(&journal, booking(100002));
        throw std::runtime_error("unexpected failure while sending");
    } catch (const std::runtime_error &) {
    }
    const std::vector<JournalEntry> entries = journal.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].outcome, JournalOutcome::Booked);
    EXPECT_EQ(entries[1].outcome, JournalOutcome::Unknown);
}

TEST_F(BookingJournalTest, UnknownOutcomesShowByCardUntilTheStaffConfirmThem)
{
    SqliteBookingJournal journal(file, kNow);
    std::vector<long long> ids;
    // The third booking has the same card on another project, so the per-card query must match
    // project and card together and return only ids[0].
    for (const JournalBooking &b : {booking(100001), booking(100002), booking(100001, kNow, "220200")}) {
        ids.push_back(*journal.written(b));
        journal.settled(ids.back(), JournalOutcome::Unknown, 0);
    }
    EXPECT_EQ(idsOf(journal.unchecked("220100", 100001)), std::vector<long long>{ids[0]});
    EXPECT_EQ(idsOf(journal.unchecked("220100", 100003)), std::vector<long long>{});

    // The staff confirm the first and not the others: only the confirmed one goes.
    std::deque<bool> answers{true, false, false};
    std::vector<QString> asked;
    // Language 1 selects the English texts. The answers are used oldest entry first, so only
    // ids[0] is confirmed.
    askAboutUncheckedBookings(journal, journal.unchecked(), 1, &euros, [&](const QString &text) {
        asked.push_back(text);
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    });
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(idsOf(journal.unchecked()), (std::vector<long long>{ids[1], ids[2]}));
    EXPECT_TRUE(journal.unchecked("220100", 100001).empty());
}

// A card whose chip may differ from the service stays on record, across restarts, and is asked
// about at each lookup of that card until the staff confirm; an insertion whose chip balance is
// not the service's puts it there.
TEST_F(BookingJournalTest, ChipDifferenceIsAskedAboutUntilTheStaffConfirm)
{
    std::deque<bool> answers;
    std::vector<QString> asked;
    // Only the confirmation dialog is needed here; warn and alert stay empty.
    const JournalNotices::Dialogs dialogs{.warn = {}, .alert = {}, .confirmed = [&](const QString &text) {
        asked.push_back(text);
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }};
    const QString path = QString::fromStdString(file.string());
    {
        JournalNotices notices(path, kNow, 1, "220100", &euros, dialogs);
        notices.journal()->chipMayDiffer("220100", 330001, kNow);
        // Equal balances record nothing, which is why ask(330002) after the restart shows no
        // question.
        notices.compareChip(330002, 600, 600); // the same: nothing on record
    }
    JournalNotices notices(path, kNow, 1, "220100", &euros, dialogs);
    notices.ask(330002);
    EXPECT_TRUE(asked.empty());
    // The first ask is answered "no" and the card stays on record; the second is "yes" and removes
    // it, so the third ask shows nothing.
    answers = {false, true};
    notices.ask(330001);
    notices.ask(330001);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], QStringLiteral("Card 330001 - The chip of this card and the server may hold different balances."
                                       "\r\n\r\nCheck the balance of this card. Has the balance been checked?"));
    notices.ask(330001);
    EXPECT_EQ(asked.size(), 2u);

    answers = {false, true};
    // Differing balances ask at once, with both values in the text. That answer is "no", so the
    // next ask(330003) asks again.
    notices.compareChip(330003, 640, 600);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[2].contains(QStringLiteral("Chip: 640, server: 600.")));
    notices.ask(330003);
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(BookingJournalTest, KeepsRecentSettledEntriesAndEveryUnknownOneNotYetChecked)
{
    // With 30 days and 2 settled entries allowed, the restart at kNow drops ids[0] (old and
    // booked) and ids[2] (old and checked). It keeps ids[1] (old but unchecked) and, of ids[3] to
    // ids[5], only the newest two.
    const QDateTime old = kNow.addDays(-40);
    const JournalLimits limits{30, 2};
    std::vector<long long> ids;
    {
        SqliteBookingJournal journal(file, old, {}, limits);
        const std::pair<JournalOutcome, bool> oldOnes[] = {{JournalOutcome::Booked, false},
                                                           {JournalOutcome::Unknown, false},
                                                           {JournalOutcome::Unknown, true}};
        for (const auto &[outcome, checked] : oldOnes) {
            ids.push_back(*journal.written(booking(100001, old)));
            journal.settled(ids.back(), outcome, 0);
            if (checked)
                journal.confirmChecked(ids.back());
        }
        for (int i = 0; i < 3; ++i) {
            ids.push_back(*journal.written(booking(100002, kNow)));
            journal.settled(ids.back(), JournalOutcome::Refused, 400);
        }
    }
    // Next start: the old settled and the old checked entries go, the unchecked one stays, and of
    // the recent settled ones only the newest two are kept.
    SqliteBookingJournal journal(file, kNow, {}, limits);
    EXPECT_EQ(idsOf(journal.entries()), (std::vector<long long>{ids[1], ids[4], ids[5]}));
}

TEST_F(BookingJournalTest, FileAndCompanionsAreOwnerOnly)
{
    // A zero umask means the 0600 modes must come from the journal itself and not from a
    // restrictive process mask.
    const mode_t previous = ::umask(0);
    {
        SqliteBookingJournal journal(file, kNow);
        journal.written(booking(100001));
        // The WAL and shared-memory files exist only while the journal is open, so they are
        // checked inside this scope.
        for (const char *suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(permissions(file.string() + suffix), 0600u) << suffix;
    }
    ::umask(previous);
    // A file left readable by others is closed to them at the next start.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    SqliteBookingJournal journal(file, kNow);
    EXPECT_TRUE(journal.available());
    EXPECT_EQ(permissions(file), 0600u);
}

TEST_F(BookingJournalTest, AJournalThatCannotBeOpenedWarnsOnceAndBookingsGoOn)
{
    // Its folder is a file; its file is a link (never followed).
    std::filesystem::create_directories(dir.path() / "link");
    std::filesystem::create_symlink(dir.path() / "elsewhere.sqlite", dir.path() / "link" / "journal.sqlite");
    { std::ofstream(dir.path() / "db"); }
    for (const std::filesystem::path &unusable : {file, dir.path() / "link" / "journal.sqlite"}) {
        int warnings = 0;
        // The callback counts warnings. Exactly one is expected at opening, and none after the
        // record, the write and the query that follow.
        SqliteBookingJournal journal(unusable, kNow, [&warnings] { ++warnings; });
        EXPECT_FALSE(journal.available());
        EXPECT_EQ(warnings, 1);
        {
            JournalRecord record(&journal, booking(100001));
            record.settle(JournalOutcome::Booked);
        }
        // An unavailable journal writes nothing, returns no id and lists no unchecked entries.
        EXPECT_FALSE(journal.written(booking(100002)));
        EXPECT_TRUE(journal.unchecked().empty());
        EXPECT_EQ(warnings, 1) << unusable;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere.sqlite"));
}

TEST(UncheckedBookingText, NamesCardAmountDirectionAndTimeInDutchOrEnglish)
{
    JournalEntry entry;
    entry.booking = booking(100001);
    // Language 1 gives the full English notice; chipWritten is false, so no chip sentence comes
    // before the question.
    EXPECT_EQ(uncheckedBookingText(entry, 1, &euros),
              QStringLiteral("A booking got no reply from the server: whether it was made is unknown.\r\n\r\n"
                             "Card 100001 - add \u20ac 25,00 - 15-12-2026 10:23\r\n\r\n"
                             "Check the balance of this card. Has the booking been checked?"));

    struct Case {
        JournalKind kind;
        bool inCents;
        int language;
        const char16_t *line;
    };
    // Language 0 gives Dutch, while 4 and 6 give English. A subtraction not in cents shows the
    // bare number with the points word.
    const Case cases[] = {
        {JournalKind::Subtract, false, 0, u"Pas 100001 - afboeken 2500 punten - 15-12-2026 10:23"},
        {JournalKind::Subtract, true, 0, u"Pas 100001 - afboeken \u20ac 25,00 - 15-12-2026 10:23"},
        {JournalKind::Add, false, 4, u"Card 100001 - add 2500 points - 15-12-2026 10:23"},
        {JournalKind::Visit, false, 6, u"Card 100001 - register a visit - 15-12-2026 10:23"},
    };
    for (const Case &c : cases) {
        entry.booking.kind = c.kind;
        entry.booking.valueInCents = c.inCents;
        const QStringList lines = uncheckedBookingText(entry, c.language, &euros).split(QStringLiteral("\r\n"));
        // The third of the five parts, index 2, is the card line that differs per case.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[2], QString::fromUtf16(c.line));
    }
}

} // namespace
} // namespace transactions
