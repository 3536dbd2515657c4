// Book as a flow: what it sends and what the screen shows, with a recording transport, screen
// and chip reader.
#include "BookingFlow.h"
#include "BookingTestSupport.h"

#include <ChipImage.h>
#include <MemoryCardModel.h>
#include <RunningCentral.h>
#include <ServiceBookingTransport.h>
#include <ServiceClient.h>
#include <SqliteBookingJournal.h>
#include <UncheckedBookings.h>
#include <TestSupport.h>
#include <sounds/Sounds.h>
#include <TerminalSettings.h>

#include <gtest/gtest.h>
#include <RecordedBookings.h>

#include <deque>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <variant>
#include <vector>

namespace transactions {
namespace {

using testing::blockOf;
using testing::kEuroAmount;

// Answers each request with the next queued reply or failure.
class ScriptedTransport : public BookingTransport {
public:
    using Answer = std::variant<std::string, protocol::ServiceError::Kind>;

    // Records the request before anything can fail, so every attempt counts in requests, then runs
    // duringPost to act while the request is in flight. An empty queue throws NotSent; a queued
    // error kind is thrown as a ServiceError and a queued string is returned as the reply.
    std::string post(const std::string &pathAndToken) override
    {
        requests.push_back(pathAndToken);
        if (duringPost)
            duringPost();
        if (answers.empty())
            throw protocol::ServiceError(protocol::ServiceError::Kind::NotSent, "nothing queued");
        const Answer answer = answers.front();
        answers.pop_front();
        if (const auto *kind = std::get_if<protocol::ServiceError::Kind>(&answer))
            throw protocol::ServiceError(*kind, "scripted failure");
        return std::get<std::string>(answer);
    }

    std::deque<Answer> answers;
    std::vector<std::string> requests;
    std::function<void()> duringPost; // runs while the request is on its way
};

// The screen's state as Book leaves it.
class ScreenState : public BookingScreen {
public:
    void setBusy(bool b) override { busy = b; }
    void setCommit(CommitState state) override { commit = state; }
    void prepareToSend() override { prepared = true; }
    // Nothing leaves the text as it was, but the red flag is set either way.
    void setMainStatus(const std::optional<QString> &text, bool r) override
    {
        if (text)
            main = *text;
        red = r;
    }
    QString mainStatus() const override { return main; }
    void setPanelStatus(const QString &text) override { panel = text; }
    // Leaves the status and result fields alone and only hides the commit button, still enabled.
    void resetAfterReply() override { commit = CommitState::HiddenEnabled; }
    MainFields mainFields() const override { return fields; }
    void showBooked(const BookedView &view) override { booked = view; }
    void showVisit(const VisitView &view) override { visit = view; }
    // Finishing always clears busy; lockUntilNextLookup does not, so a locked screen stays busy,
    // as the unknown-outcome tests expect.
    void finishBooking(bool rules, bool restart) override
    {
        finished = true;
        busy = false;
        projectRules = rules;
        cardInputRestarted = restart;
    }
    void lockUntilNextLookup(bool restart) override
    {
        locked = true;
        cardInputRestarted = restart;
    }

    bool busy = false;
    CommitState commit = CommitState::ShownEnabled;
    bool prepared = false;
    // Starts as "previous" so that a test can tell a kept status line from a replaced one, as the
    // entrance refusal in language 5 does.
    QString main = QStringLiteral("previous");
    bool red = false;
    QString panel;
    // The fields a result builds on. "12" becomes a transaction count of 13, and the total sum of
    // 156,00 grows by the booked 500 cents to 161,00. The date is the one an entrance visit counts
    // days from.
    MainFields fields{QString(), QStringLiteral("12"), QStringLiteral("1-3-2024"), QStringLiteral("\u20ac 156,00")};
    std::optional<BookedView> booked;
    std::optional<VisitView> visit;
    bool finished = false;
    bool projectRules = false;
    bool cardInputRestarted = false;
    bool locked = false;
};

class ScriptedChip : public ChipReader {
public:
    bool connect() override { return true; }
    std::optional<std::string> transmit(std::string_view command) override
    {
        commands.emplace_back(command);
        // An empty queue answers nothing, like a card that does not respond.
        if (responses.empty())
            return std::nullopt;
        std::string r = responses.front();
        responses.pop_front();
        return r;
    }
    std::deque<std::string> responses;
    std::vector<std::string> commands;
};

class RecordingReceipt : public ReceiptHandOver {
public:
    void setNote(const QString &n) override { note = n; }
    void handOver(const ReceiptBooking &b) override { handedOver.push_back(b); }
    // Starts non-empty so that the success test can see Book clear it.
    QString note = QStringLiteral("old note");
    std::vector<ReceiptBooking> handedOver;
};

class RecordingDialogs : public BookingDialogs {
public:
    void message(const QString &text) override { messages.push_back(text); }
    bool giftCompanyDialog(GiftCardChoice &choice) override
    {
        // Always picks company card index 2, which the gift card test finds as "0002" in the
        // company field; confirmGift decides whether either dialog goes on.
        choice.companyCardIndex = 2;
        return confirmGift;
    }
    bool giftNoteDialog(GiftCardChoice &) override { return confirmGift; }
    std::vector<QString> messages;
    bool confirmGift = true;
};

class BookingFlowTest : public ::testing::Test {
protected:
    // The scrambler's seeds only have to match between Book and sentBlock, which unscrambles with
    // this same object.
    BookingFlowTest() : scrambler({1846273u, 3141592653u, 271828u})
    {
        framework::sounds::setOutput(&sounds);
        framework::sounds::setEnabled(true);
        settings.ProjectCode = "220100";
        settings.TerminalCode = "SHOP00001";
        settings.rewardtype = 1;
        settings.rewardunit = 100;
        settings.pointsperunit = 1;
        settings.cardreadertype = 2;
        // Card 100001 has six digits and fills the card number field exactly, so sent blocks begin
        // with it unshifted.
        request.card.cardNumber = 100001;
        request.card.balance = 1250;
        request.card.customerId = 1;
        request.card.cardType = 1;
        request.enteredValue = 500;
        request.language = 1;
        // The ports point at the fixture's members, so a test swaps a port by reassigning one
        // field, as it does with ports.chip, ports.transport and ports.journal.
        ports = {&screen, &transport, &chip, &receipt, &dialogs, &gates, &clock, &scrambler, kEuroAmount, {}, {}};
        // Book takes the chip's security code from this port; the code commands expected in the
        // chip tests end with its text.
        ports.chipSecurityCode = [](std::string_view) { return std::string("A1B2C3"); };
    }
    ~BookingFlowTest() override
    {
        // The output points at this fixture's recorder, which is destroyed with it, so sound is
        // turned off and the output cleared first.
        framework::sounds::setEnabled(false);
        framework::sounds::setOutput(nullptr);
    }

    BookingOutcome book() { return Book(request, settings, ports); }
    // Unscrambles the block of request i; the token is everything after the first "?" of the path.
    std::string sentBlock(std::size_t i) const
    {
        const std::string &r = transport.requests.at(i);
        return blockOf(scrambler, r.substr(r.find('?') + 1));
    }

    protocol::Scrambler scrambler;
    terminal::TerminalSettings settings;
    BookingRequest request;
    ScriptedTransport transport;
    ScreenState screen;
    ScriptedChip chip;
    NullChipReader noChip;
    RecordingReceipt receipt;
    RecordingDialogs dialogs;
    NullPartnerGates gates;
    terminal::mainloop::ManualClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30, 15))};
    framework::RecordingSoundOutput sounds;
    BookingPorts ports;
};

TEST_F(BookingFlowTest, SuccessShowsTheResultAndHandsOverTheReceipt)
{
    // SUCCESS carries the new balance and BOOKED the booked value, as the expected balance 1255
    // and transaction 5 show; the trailing CR LF is accepted.
    transport.answers.push_back(std::string("SUCCESS=1255;BOOKED=5\r\n"));
    request.printReceipts = true;
    settings.SW_showtotalspent = true;
    const BookingOutcome o = book();

    ASSERT_EQ(o.end, BookingOutcome::End::Replied);
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_TRUE(transport.requests[0].starts_with("/SW2012/Transact/Transact11.dll?"));
    const std::string block = sentBlock(0);
    // Card number 100001 followed by "1", the add direction at offset 6.
    EXPECT_EQ(block.substr(0, 7), "1000011");
    EXPECT_EQ(block.substr(19, 12), "000000000500");

    EXPECT_EQ(screen.main, QStringLiteral("Transaction completed"));
    EXPECT_FALSE(screen.red);
    ASSERT_TRUE(screen.booked);
    EXPECT_EQ(screen.booked->action, QStringLiteral("Added"));
    EXPECT_EQ(screen.booked->transactionText, QStringLiteral("5"));
    EXPECT_EQ(screen.booked->balanceText, QStringLiteral("1255"));
    EXPECT_EQ(screen.booked->transactionCount, QStringLiteral("13"));
    // The last transaction is the manual clock's time, to the minute.
    EXPECT_EQ(screen.booked->lastTransaction, QStringLiteral("4-3-2024 09:30"));
    EXPECT_EQ(screen.booked->totalSum, QStringLiteral("\u20ac 161,00")); // 156,00 + 500 cents
    EXPECT_EQ(screen.booked->cardHeader, QStringLiteral("Card 100001"));
    // 127 without a sponsor line; the chip-balance test with a sponsor share expects 160.
    EXPECT_EQ(screen.booked->resultHeight, 127);
    EXPECT_TRUE(screen.finished);
    EXPECT_FALSE(screen.busy);
    EXPECT_TRUE(screen.cardInputRestarted);
    ASSERT_EQ(receipt.handedOver.size(), 1u);
    EXPECT_EQ(receipt.handedOver[0].newBalance, 1255);
    EXPECT_EQ(receipt.note, QString());
    // A success gives one "NOTIFY" wave plus one tone.
    EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("NOTIFY")});
    EXPECT_EQ(sounds.tones.size(), 1u);
}

TEST_F(BookingFlowTest, MoneyResultsGoWithoutCurrencyTextInCroatianOnly)
{
    request.currencyDisplay = true;
    struct Case {
        int language;
        const char *booked;
        const char *balance;
    };
    // Language 2 shows the money results without the currency sign; in every language, 500 and
    // 1255 cents read as 5,00 and 12,55.
    const Case cases[] = {
        {2, "5,00", "12,55"},
        {3, "\u20ac 5,00", "\u20ac 12,55"},
        {1, "\u20ac 5,00", "\u20ac 12,55"},
    };
    // The screen is not reset between cases; each success replaces booked.
    for (const Case &c : cases) {
        request.language = c.language;
        transport.answers.push_back(std::string("SUCCESS=1255;BOOKED=500"));
        book();
        ASSERT_TRUE(screen.booked) << c.language;
        EXPECT_EQ(screen.booked->transactionText, QString::fromUtf8(c.booked)) << c.language;
        EXPECT_EQ(screen.booked->balanceText, QString::fromUtf8(c.balance)) << c.language;
    }
}

TEST_F(BookingFlowTest, ChipBalanceTerminalConvertsAndTakesTheSponsorShare)
{
    settings.club2control = true;
    settings.SPONSORPERCENTAGE = 10;
    request.enteredValue = 1234; // 12.34
    ports.chip = &noChip;
    // The expected outcome splits the 12 whole units of 12,34 into 11 booked and a sponsor share
    // of 1 at 10 %, and only the 11 go into the block.
    transport.answers.push_back(std::string("SUCCESS=1261;BOOKED=11"));
    const BookingOutcome o = book();

    EXPECT_EQ(o.value, 11);
    EXPECT_EQ(o.sponsorShare, 1);
    const std::string block = sentBlock(0);
    EXPECT_EQ(block.substr(19, 12), "000000000011");
    EXPECT_EQ(block.substr(130, 1), "0"); // the terminal computed the reward
    ASSERT_TRUE(screen.booked);
    EXPECT_EQ(screen.booked->sponsorText, QStringLiteral("1"));
    EXPECT_EQ(screen.booked->resultHeight, 160);
}

TEST_F(BookingFlowTest, ChipBalanceTerminalRefusesAnAmountThatEarnsNothing)
{
    settings.club2control = true;
    settings.SPONSORPERCENTAGE = 10;
    // 99 cents is less than one whole unit and earns nothing. It is refused before sending, with
    // the same red text on both status lines and the commit button hidden.
    request.enteredValue = 99;
    EXPECT_EQ(book().end, BookingOutcome::End::StoppedFree);
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_EQ(screen.main, QStringLiteral("Input too small"));
    EXPECT_EQ(screen.panel, screen.main);
    EXPECT_TRUE(screen.red);
    EXPECT_EQ(screen.commit, CommitState::Hidden);
    EXPECT_FALSE(screen.busy);
    EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("DIALOG")});
}

TEST_F(BookingFlowTest, LinkedCardRedemptionSendsTheLinkedCreditFirst)
{
    settings.ProjectCode = "900406";
    request.card.cardNumber = 100123;
    request.add = false;
    request.enteredValue = 1000;
    request.pointsInput = false;
    // Two replies for two requests: the linked card's credit of 50 first, then the main
    // subtraction.
    transport.answers = {std::string("SUCCESS=50;BOOKED=50"), std::string("SUCCESS=250;BOOKED=1000")};
    book();

    ASSERT_EQ(transport.requests.size(), 2u);
    const std::string linked = sentBlock(0);
    const std::string main = sentBlock(1);
    // The linked card is the card number minus the offset of 100000, 123, followed by the add
    // direction "1"; the main block has 100123 followed by the subtract direction "0".
    EXPECT_EQ(linked.substr(0, 7), "0001231");
    EXPECT_EQ(linked.substr(7, 12), "000000001250"); // the balance of the main card
    EXPECT_EQ(linked.substr(19, 12), "000000000050");
    EXPECT_EQ(main.substr(0, 7), "1001230");
    EXPECT_EQ(main.substr(19, 12), "000000001000");
    // Points per unit 1 in eight characters, then reward unit 100 in eight.
    EXPECT_EQ(main.substr(79, 16), "0000010000000100"); // points per unit and reward unit 100
    EXPECT_EQ(linked.substr(79, 16), main.substr(79, 16));
    EXPECT_EQ(main.substr(120, 1), "1");   // amount kind of the main block (points input off)
    EXPECT_EQ(linked.substr(120, 1), "0"); // always "0" for the linked card
}

TEST_F(BookingFlowTest, LinkedCardAddsGetTenPercentAndSmallCardsShowPlainNumbers)
{
    settings.ProjectCode = "900406";
    request.card.cardNumber = 100123;
    request.enteredValue = 1000;
    transport.answers.push_back(std::string("SUCCESS=2350;BOOKED=1100"));
    request.currencyDisplay = true;
    book();
    // Card 100123 is above the offset, so its add of 1000 goes out as 1100, 10 % more, and its
    // balance shows as money.
    EXPECT_EQ(sentBlock(0).substr(19, 12), "000000001100");
    EXPECT_EQ(screen.booked->balanceText, QStringLiteral("\u20ac 23,50"));

    // Card 123 is at or below the offset, so the value goes out unchanged and the balance shows as
    // a plain number although currency display is on.
    request.card.cardNumber = 123;
    transport.answers.push_back(std::string("SUCCESS=2350;BOOKED=1000"));
    book();
    EXPECT_EQ(sentBlock(1).substr(19, 12), "000000001000");
    EXPECT_EQ(screen.booked->balanceText, QStringLiteral("2350"));
}

TEST_F(BookingFlowTest, NotSentSaysSoAndFreesThePanel)
{
    // Not sent means the service never saw the request: the panel is freed, the commit button is
    // shown and enabled, and the booking is not retried.
    transport.answers.push_back(protocol::ServiceError::Kind::NotSent);
    EXPECT_EQ(book().end, BookingOutcome::End::NotSent);
    EXPECT_EQ(screen.main, QStringLiteral("No connection: the transaction was not made."));
    EXPECT_TRUE(screen.red);
    EXPECT_EQ(screen.panel, screen.main);
    EXPECT_FALSE(screen.busy);
    EXPECT_EQ(screen.commit, CommitState::ShownEnabled);
    EXPECT_FALSE(screen.locked);
    EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("DIALOG")});
    EXPECT_EQ(transport.requests.size(), 1u); // never resent
}

TEST_F(BookingFlowTest, SentWithoutReplyLeavesTheOutcomeToBeChecked)
{
    // Each of these kinds may have reached the service, so all three leave the screen busy and
    // locked with the commit button disabled, while card input restarts. The screen is reset so
    // that each kind is judged alone.
    for (auto kind : {protocol::ServiceError::Kind::NoReply, protocol::ServiceError::Kind::HttpStatus,
                      protocol::ServiceError::Kind::TooLarge}) {
        screen = ScreenState();
        transport.requests.clear();
        transport.answers.push_back(kind);
        // Language 0 gives the Dutch text expected below.
        request.language = 0;
        EXPECT_EQ(book().end, BookingOutcome::End::OutcomeUnknown);
        EXPECT_EQ(screen.main,
                  QStringLiteral("Geen antwoord van de server: controleer het saldo voordat u opnieuw boekt."));
        EXPECT_TRUE(screen.red);
        EXPECT_EQ(screen.commit, CommitState::DisabledShown);
        EXPECT_TRUE(screen.busy);
        EXPECT_TRUE(screen.locked);
        EXPECT_TRUE(screen.cardInputRestarted); // the next card can be read at once
        EXPECT_EQ(transport.requests.size(), 1u);
    }
}

TEST_F(BookingFlowTest, ReplyThatIsNeitherSuccessNorRefusalIsAnUnknownOutcome)
{
    // A reply that is neither success nor refusal counts as possibly booked, so nothing is shown
    // as booked.
    transport.answers.push_back(std::string("<html>gateway</html>"));
    EXPECT_EQ(book().end, BookingOutcome::End::OutcomeUnknown);
    EXPECT_TRUE(screen.locked);
    EXPECT_FALSE(screen.booked);
}

TEST_F(BookingFlowTest, SuccessWhoseValuesCannotBeReadIsAnUnknownOutcome)
{
    struct Case {
        const char *project;
        const char *reply;
    };
    // Each reply starts as a success but one of its numbers is missing or unreadable, so what was
    // booked is not known. Project 021119 reads its reply as booked|new balance.
    const Case cases[] = {
        {"220100", "SUCCESS=abc"},
        {"220100", "SUCCESS=1255"}, // no new balance
        {"220100", "SUCCESS=abc;BOOKED=5"},
        {"220100", "SUCCESS=1255;BOOKED=five"},
        {"220100", "SUCCESS=99999999999;BOOKED=5"},
        {"021119", "SUCCESS=5|x"}, // booked|new balance
    };
    request.printReceipts = true;
    for (const Case &c : cases) {
        settings.ProjectCode = c.project;
        screen = ScreenState();
        sounds.clear();
        transport.requests.clear();
        // Screen, sounds and requests are reset so that each reply is judged alone; the receipt
        // check after the loop covers every case at once.
        transport.answers = {std::string(c.reply)};
        EXPECT_EQ(book().end, BookingOutcome::End::OutcomeUnknown) << c.reply;
        EXPECT_EQ(screen.main, QStringLiteral("No reply from the server: the outcome is unknown. Check the balance "
                                              "before booking again."))
            << c.reply;
        EXPECT_TRUE(screen.red);
        EXPECT_FALSE(screen.booked) << c.reply;
        EXPECT_FALSE(screen.finished);
        EXPECT_TRUE(screen.locked);
        EXPECT_EQ(screen.commit, CommitState::DisabledShown);
        EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("DIALOG")}) << c.reply; // no "notify"
        EXPECT_EQ(transport.requests.size(), 1u);
    }
    EXPECT_TRUE(receipt.handedOver.empty());

    // An entrance terminal reads no numbers from its success reply.
    settings.ProjectCode = "220100";
    settings.programtype = QStringLiteral("entrance");
    transport.answers = {std::string("SUCCESS=abc")};
    EXPECT_EQ(book().end, BookingOutcome::End::Visit);
}

TEST_F(BookingFlowTest, LinkedCreditSentButMainNotSentIsUnknown)
{
    settings.ProjectCode = "900406";
    request.card.cardNumber = 100123;
    request.add = false;
    // The linked credit was booked before the main request failed, so the booking as a whole is
    // unknown, not merely not sent.
    transport.answers = {std::string("SUCCESS=50;BOOKED=25"), protocol::ServiceError::Kind::NotSent};
    EXPECT_EQ(book().end, BookingOutcome::End::OutcomeUnknown);
}

TEST_F(BookingFlowTest, EveryRequestIsOnTheJournalWithItsOutcomeAndNothingSecret)
{
    using Kind = protocol::ServiceError::Kind;
    struct Case {
        ScriptedTransport::Answer answer;
        JournalOutcome outcome;
        int code;
    };
    // One journal entry per request, with its outcome; only the refusal carries a code, here 400.
    const Case cases[] = {
        {std::string("SUCCESS=1255;BOOKED=5"), JournalOutcome::Booked, 0},
        {std::string("ERROR=400"), JournalOutcome::Refused, 400},
        {Kind::NotSent, JournalOutcome::NotSent, 0},
        {Kind::NoReply, JournalOutcome::Unknown, 0},
        {std::string("<html>gateway</html>"), JournalOutcome::Unknown, 0},
    };
    protocol::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "journal.sqlite";
    SqliteBookingJournal journal(file, clock.localNow());
    ports.journal = &journal;
    // Subtractions, so every entry's kind is Subtract with the fixture's value of 500.
    request.add = false;
    for (const Case &c : cases) {
        screen = ScreenState();
        transport.answers = {c.answer};
        book();
    }

    const std::vector<JournalEntry> entries = journal.entries();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].outcome, cases[i].outcome) << i;
        EXPECT_EQ(entries[i].code, cases[i].code) << i;
        const JournalBooking &b = entries[i].booking;
        EXPECT_EQ(b.cardNumber, 100001);
        EXPECT_EQ(b.projectCode, "220100");
        EXPECT_EQ(b.kind, JournalKind::Subtract);
        EXPECT_EQ(b.value, 500);
        EXPECT_EQ(b.time, clock.localNow());
    }
    // The scrambled block travels to the service only.
    const std::string token = transport.requests[0].substr(transport.requests[0].find('?') + 1);
    // Searches the database file and its SQLite write-ahead log for the first request's token.
    for (const char *suffix : {"", "-wal"})
        EXPECT_EQ(protocol::testing::readFile(file.string() + suffix).find(token), std::string::npos) << suffix;
}

// The deposit machine of a redemption: records what it is asked to deduct, answers as told.
class DepositMachine : public PartnerGates {
public:
    // Always lets the booking through the partner gate; each deduction is recorded and answered
    // with reply.
    bool kolibriBookingGate(bool) override { return true; }
    QString deductDepositPoints(int points) override
    {
        deducted.push_back(points);
        return reply;
    }
    QString reply = QStringLiteral("ok:250");
    std::vector<int> deducted;
};

TEST_F(BookingFlowTest, DepositPointsGoOnlyOnceTheBookingIsReadyAndAreOnTheJournal)
{
    using Kind = protocol::ServiceError::Kind;
    protocol::testing::TempDir dir;
    SqliteBookingJournal journal(dir.path() / "journal.sqlite", clock.localNow());
    ports.journal = &journal;
    DepositMachine deposit;
    ports.gates = &deposit;
    settings.ProjectCode = "131016";
    request.add = false;

    // Book stops on its own checks: nothing deducted.
    request.enteredValue = 0;
    // A value of 0 stops Book, and so does a chip that refuses the security code with reader type
    // 1. Neither deducts deposit points or writes a journal entry.
    EXPECT_EQ(book().end, BookingOutcome::End::NotStarted);
    request.enteredValue = 500;
    settings.cardreadertype = 1;
    ports.chip = &chip;
    chip.responses = {"63C2"};
    EXPECT_EQ(book().end, BookingOutcome::End::StoppedFree);
    settings.cardreadertype = 2;
    EXPECT_TRUE(deposit.deducted.empty());
    EXPECT_TRUE(journal.entries().empty());

    // When the deposit does not answer "ok:250", no booking is sent: "error" goes on the journal
    // as Unknown and "saldo te laag" as Refused. Once points are deducted, the deduction stays
    // Booked whatever happens to the booking, and the status line tells which part went through.
    const struct {
        const char *what;
        const char *deposit;
        std::optional<ScriptedTransport::Answer> answer;
        JournalOutcome deduction;
        const char *notice; // the status line ends with it
    } cases[] = {
        {"deposit refuses", "saldo te laag", std::nullopt, JournalOutcome::Refused, "Deposit points not deducted: saldo te laag"},
        {"deposit unreachable", "error", std::nullopt, JournalOutcome::Unknown, "Deposit points not deducted: error"},
        {"booked", "ok:250", std::string("SUCCESS=750;BOOKED=-500"), JournalOutcome::Booked, "Transaction completed"},
        {"booking refused", "ok:250", std::string("ERROR=400"), JournalOutcome::Booked,
         "The deposit points were deducted, but the booking was not made."},
        {"booking not sent", "ok:250", Kind::NotSent, JournalOutcome::Booked,
         "The deposit points were deducted, but the booking was not made."},
        {"booking without reply", "ok:250", Kind::NoReply, JournalOutcome::Booked,
         "The deposit points were deducted; whether the booking was made is unknown."},
    };
    std::size_t entries = 0;
    for (const auto &c : cases) {
        screen = ScreenState();
        transport.requests.clear();
        transport.answers.clear();
        // With no answer queued, Book must not post at all; the request count checks it.
        if (c.answer)
            transport.answers = {*c.answer};
        deposit.reply = QString::fromLatin1(c.deposit);
        deposit.deducted.clear();
        book();
        EXPECT_EQ(deposit.deducted, std::vector<int>{500}) << c.what;
        EXPECT_TRUE(screen.main.endsWith(QString::fromLatin1(c.notice))) << c.what << ": " << screen.main.toStdString();
        EXPECT_EQ(transport.requests.size(), c.answer ? 1u : 0u) << c.what;
        if (!c.answer) {
            // Nothing booked anywhere: free to commit again.
            EXPECT_EQ(screen.panel, QString::fromLatin1(c.deposit)) << c.what;
            EXPECT_FALSE(screen.busy) << c.what;
        }
        const std::vector<JournalEntry> written = journal.entries();
        // The deduction's entry comes first, then the booking's when a request went out; entries
        // counts what earlier cases left.
        ASSERT_EQ(written.size(), entries + (c.answer ? 2 : 1)) << c.what;
        EXPECT_EQ(written[entries].booking.kind, JournalKind::DepositDeduction) << c.what;
        EXPECT_EQ(written[entries].booking.value, 500) << c.what;
        EXPECT_EQ(written[entries].outcome, c.deduction) << c.what;
        entries = written.size();
    }
}

TEST_F(BookingFlowTest, TheLinkedCreditAndTheMainRequestHaveAnEntryEach)
{
    protocol::testing::TempDir dir;
    SqliteBookingJournal journal(dir.path() / "journal.sqlite", clock.localNow());
    ports.journal = &journal;
    settings.ProjectCode = "900406";
    request.card.cardNumber = 100123;
    request.add = false;
    request.enteredValue = 1000;
    // The linked credit of 50 is booked and the main request is not sent. The journal gets an Add
    // entry on card 123, counted in points, and a Subtract entry on card 100123.
    transport.answers = {std::string("SUCCESS=50;BOOKED=50"), protocol::ServiceError::Kind::NotSent};
    EXPECT_EQ(book().end, BookingOutcome::End::OutcomeUnknown);

    const std::vector<JournalEntry> entries = journal.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].booking.cardNumber, 123);
    EXPECT_EQ(entries[0].booking.kind, JournalKind::Add);
    EXPECT_EQ(entries[0].booking.value, 50);
    EXPECT_FALSE(entries[0].booking.valueInCents);
    EXPECT_EQ(entries[0].outcome, JournalOutcome::Booked);
    EXPECT_EQ(entries[1].booking.cardNumber, 100123);
    EXPECT_EQ(entries[1].booking.kind, JournalKind::Subtract);
    EXPECT_EQ(entries[1].outcome, JournalOutcome::NotSent);
}

TEST_F(BookingFlowTest, ServiceRefusalsShowTheirTexts)
{
    struct Case {
        const char *reply;
        const char *main;
        const char *panel;
    };
    // Code 147 shows different texts on the two lines, the unknown code 999 shows its number, and
    // 452 leaves both lines empty.
    const Case cases[] = {
        {"ERROR=400", "Insufficient balance", "Insufficient balance"},
        {"ERROR=327", "Redemption is only possible with registered cards",
         "Redemption is only possible with registered cards"},
        {"ERROR=147", "There are not enough points available", "Reorder points please"},
        {"ERROR=999", "Error 999", "Error 999"},
        {"ERROR=452", "", ""},
    };
    for (const Case &c : cases) {
        screen = ScreenState();
        sounds.clear();
        transport.answers.push_back(std::string(c.reply));
        EXPECT_EQ(book().end, BookingOutcome::End::Replied) << c.reply;
        EXPECT_EQ(screen.main, QString::fromLatin1(c.main)) << c.reply;
        EXPECT_EQ(screen.panel, QString::fromLatin1(c.panel)) << c.reply;
        EXPECT_TRUE(screen.red) << c.reply;
        EXPECT_TRUE(screen.finished) << c.reply;
        EXPECT_FALSE(screen.booked) << c.reply;
        EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("DIALOG")}) << c.reply;
    }
    // Checked after all cases: one of the refusals also shows this message dialog.
    EXPECT_EQ(dialogs.messages.back(), QStringLiteral("Er mag maximaal 5 keer van deze actie gebruik gemaakt worden"));
}

TEST_F(BookingFlowTest, TwoTransactionsTodayStopsWithADialog)
{
    // Code 4501 stops the booking with a dialog naming the card number and leaves the screen busy
    // and unfinished.
    transport.answers.push_back(std::string("ERROR=4501"));
    EXPECT_EQ(book().end, BookingOutcome::End::Stopped);
    EXPECT_EQ(screen.main, QStringLiteral("Transaction cancelled"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Today already 2 transactions were made on this location with card "
                                                  "number 100001.\r\n\r\nTransaction will be cancelled"));
    EXPECT_TRUE(screen.busy);
    EXPECT_FALSE(screen.finished);
}

TEST_F(BookingFlowTest, EntranceTerminalRegistersAVisit)
{
    settings.programtype = QStringLiteral("entrance");
    request.printReceipts = true;
    // An entrance reply carries the visit count, here 13.
    transport.answers.push_back(std::string("SUCCESS=13"));
    EXPECT_EQ(book().end, BookingOutcome::End::Visit);
    EXPECT_TRUE(transport.requests[0].starts_with("/SW2012/Visits/Visits1.dll/?"));
    ASSERT_TRUE(screen.visit);
    EXPECT_EQ(screen.visit->visitCount, QStringLiteral("13"));
    // The last-visit field gains the days from its date to the manual clock's day: three days, "(3
    // dni)".
    EXPECT_EQ(screen.visit->lastVisit, QStringLiteral("1-3-2024 (3 dni)"));
    EXPECT_EQ(screen.visit->status, QStringLiteral("Visit is registered"));
    // No result panel, no receipt, no project rules; the beep alone.
    EXPECT_FALSE(screen.booked);
    EXPECT_TRUE(receipt.handedOver.empty());
    EXPECT_TRUE(screen.finished);
    EXPECT_FALSE(screen.busy);
    EXPECT_FALSE(screen.projectRules);
    EXPECT_TRUE(sounds.waves.isEmpty());
    EXPECT_EQ(sounds.tones.size(), 1u);
}

TEST_F(BookingFlowTest, EntranceRefusalsShowTheirTexts)
{
    settings.programtype = QStringLiteral("entrance");
    const struct {
        int language;
        const char *reply;
        const char *main;
    } cases[] = {
        {1, "ERROR=201", "Visitor is already registered today"},
        {0, "ERROR=201", "Bezoeker is vandaag al geregistreerd"},
        {5, "ERROR=201", "previous"}, // no French text: the line keeps its text
        {1, "ERROR=999", "Error 999"},
        {1, "ERROR=700", "Transaction cannot be committed"}, // the service code table follows
    };
    // Language 5 has no text for code 201, so the main line keeps "previous"; the panel always
    // mirrors the main line.
    for (const auto &c : cases) {
        screen = ScreenState();
        sounds.clear();
        request.language = c.language;
        transport.answers.push_back(std::string(c.reply));
        EXPECT_EQ(book().end, BookingOutcome::End::Replied) << c.reply;
        EXPECT_EQ(screen.main.toStdString(), c.main) << c.reply;
        EXPECT_EQ(screen.panel, screen.main) << c.reply;
        EXPECT_TRUE(screen.red) << c.reply;
        EXPECT_FALSE(screen.visit) << c.reply;
        EXPECT_TRUE(screen.finished) << c.reply;
        EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("DIALOG")}) << c.reply;
    }
}

TEST_F(BookingFlowTest, EntranceVisitWithoutReplyIsUnknownAndNotResent)
{
    settings.programtype = QStringLiteral("entrance");
    // A visit without a reply may have been registered, so the screen locks and the visit is not
    // resent.
    transport.answers.push_back(protocol::ServiceError::Kind::NoReply);
    EXPECT_EQ(book().end, BookingOutcome::End::OutcomeUnknown);
    EXPECT_EQ(screen.main, QStringLiteral("No reply from the server: whether the visit was registered is unknown. "
                                          "Look the card up again before registering it again."));
    EXPECT_TRUE(screen.red);
    EXPECT_FALSE(screen.visit);
    EXPECT_TRUE(screen.locked);
    EXPECT_EQ(transport.requests.size(), 1u);
}

// The visit service of the reference service: a visit is registered once a day.
TEST_F(BookingFlowTest, EntranceVisitsAtTheService)
{
    // A running reference service reached through the real transport. The clock follows the real
    // time and the last-visit field is cleared, so the visit shows today's date.
    central::testing::RunningCentral central;
    ServiceBookingTransport service(central.host());
    ports.transport = &service;
    const terminal::mainloop::ManualClock now{QDateTime::currentDateTime()};
    ports.clock = &now;
    settings.programtype = QStringLiteral("entrance");
    screen.fields.lastTransaction.clear();

    EXPECT_EQ(book().end, BookingOutcome::End::Visit) << screen.main.toStdString();
    ASSERT_TRUE(screen.visit);
    EXPECT_EQ(screen.visit->visitCount, QStringLiteral("13"));
    EXPECT_EQ(screen.visit->lastVisit, now.localNow().date().toString(QStringLiteral("d-M-yyyy")));

    // A second visit on the same day is refused by the service with code 201.
    screen = ScreenState();
    const BookingOutcome again = book();
    EXPECT_EQ(again.end, BookingOutcome::End::Replied);
    EXPECT_EQ(again.reply.code, 201);
    EXPECT_EQ(screen.main, QStringLiteral("Visitor is already registered today"));
    EXPECT_FALSE(screen.visit);
}

TEST_F(BookingFlowTest, NothingIsSentForValuesBelowOneOrNegativeBalances)
{
    // A value of 0 or a negative balance stops Book before it marks the screen busy or sends
    // anything.
    request.enteredValue = 0;
    EXPECT_EQ(book().end, BookingOutcome::End::NotStarted);
    request.enteredValue = 5;
    request.card.balance = -1;
    EXPECT_EQ(book().end, BookingOutcome::End::NotStarted);
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_FALSE(screen.busy);
}

TEST_F(BookingFlowTest, ChipCardThatRefusesTheCodeIsNotBooked)
{
    settings.cardreadertype = 1;
    // The card refuses the code: the code command is the only one sent, nothing is written or
    // sent, and the panel is freed.
    chip.responses.push_back("63 C2");
    EXPECT_EQ(book().end, BookingOutcome::End::StoppedFree);
    EXPECT_EQ(chip.commands, std::vector<std::string>{"FF20000003A1B2C3"});
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_EQ(screen.main, QStringLiteral("Card invalid or not readible"));
    EXPECT_FALSE(screen.busy);
}

// A chip card in the reader: the memory card model behind Book's chip port.
class CardInReader : public ChipReader {
public:
    // The three code bytes match the hexadecimal text that the fixture's chipSecurityCode port
    // returns, so presenting the code succeeds.
    explicit CardInReader(const devices::ChipBytes &image) : card(image, {0xA1, 0xB2, 0xC3}) {}
    bool connect() override { return true; }
    // A command starting with pullOn takes the card out before it answers, so that command and
    // every later one get nothing until present is set again.
    std::optional<std::string> transmit(std::string_view command) override
    {
        commands.emplace_back(command);
        if (!present)
            return std::nullopt;
        if (!pullOn.empty() && command.starts_with(pullOn)) {
            present = false;
            return std::nullopt;
        }
        return devices::hexFromBytes(card.answer(*devices::bytesFromHex(command)));
    }
    // Reads the record straight from the model rather than through transmit, so the checks add
    // nothing to commands.
    devices::ChipMemory memory() const
    {
        const devices::ChipBytes b(card.memory().begin(), card.memory().begin() + 61);
        return *devices::parseChipMemory(devices::hexFromBytes(b) + "9000");
    }

    devices::MemoryCardModel card;
    bool present = true;
    std::string pullOn; // pulled out when a command beginning with this arrives
    std::vector<std::string> commands;
};

// A chip-balance terminal: 1250 on the chip, 12.34 added as 12 points.
class ChipBookingTest : public BookingFlowTest {
protected:
    ChipBookingTest()
    {
        settings.cardreadertype = 1;
        settings.club2control = true;
        settings.ProjectCode = "090130";
        request.card.chipCardState = 1; // balance read from the chip: no pre-check
        request.enteredValue = 1234;
        ports.chip = &onReader;
    }
    static devices::ChipBytes image()
    {
        return devices::testing::ChipImage().block("ED", "100001", "0004E2", "0004D8", "090130", "000A").bytes();
    }
    CardInReader onReader{image()};
};

TEST_F(ChipBookingTest, TheChipIsWrittenBeforeTheRequestLeaves)
{
    long long chipWhileSending = 0;
    // Reads the chip while the request is in flight: the balance is already 1262, which is 1250
    // plus the 12 points of 12,34.
    transport.duringPost = [&] { chipWhileSending = onReader.memory().balance(); };
    transport.answers.push_back(std::string("SUCCESS=1262;BOOKED=12"));
    EXPECT_EQ(book().end, BookingOutcome::End::Replied);
    EXPECT_EQ(chipWhileSending, 1262);
    ASSERT_EQ(onReader.commands.size(), 3u); // code, the block before, the write
    EXPECT_EQ(onReader.commands[0], "FF20000003A1B2C3");
    EXPECT_EQ(onReader.commands[1], "FFB000003E"); // bytes 0-61: the card and the block it replaces
    EXPECT_EQ(onReader.commands[2], "FFD6002717" "00" "ED" "100001" "0004EE" "0004E2" "090130" "0004EE" "000C" "FF000000");
    EXPECT_TRUE(onReader.memory().consistent);
    EXPECT_EQ(screen.main, QStringLiteral("Transaction completed"));
}

// Every form in which an amount reaches Book on a chip terminal, sent through the real client to
// the reference service: after each the chip and the service hold the same, exact balance; a
// refusal leaves both as they were.
TEST_F(BookingFlowTest, EveryAmountPathBooksTheSameOnTheChipAndAtTheService)
{
    central::testing::RunningCentral central;
    ServiceBookingTransport service(central.host());
    ports.transport = &service;
    const terminal::mainloop::ManualClock now{QDateTime::currentDateTime()};
    ports.clock = &now;
    settings.club2control = true;
    settings.cardreadertype = 1;
    CardInReader chipCard(devices::testing::ChipImage().block("ED", "330001", "000258", "000258", "220300", "0000").bytes());
    // The bakery's chip card with 120 points, for its "Extra bonuspunten" (1 or 5 points on top).
    CardInReader bakeryCard(
        devices::testing::ChipImage().block("ED", "904001", "000078", "000078", "090404", "0000").bytes());
    request.card.customerId = 0;
    request.card.chipCardState = 1;

    using End = BookingOutcome::End;
    // Balances carry over from case to case. The shop card goes from 600 to 612 with 12 points,
    // then 762, 662, and 670 with the 8 category points taken as points. It stays at 670 for the
    // refused redemption and the blocked card, then drops to 0. The bakery card goes from 120 to
    // 131 (10 plus 1) and then to 146 (10 plus 5).
    const struct {
        const char *path;
        bool bakery;
        bool add;
        long long value;
        bool centsEntry;
        bool categoryPoints;
        int bonusA;
        int bonusB;
        long long balanceAfter;
        End end; // a redemption above the chip's balance is refused before anything is sent
        bool blockedAtService = false; // the service refuses what the chip took: the chip goes back
    } cases[] = {
        {"typed purchase of 12,34 in cents entry: 12 points", false, true, 1234, true, false, 0, 0, 612, End::Replied},
        {"till amount of 150 in whole-number entry", false, true, 150, false, false, 0, 0, 762, End::Replied},
        {"till subtraction of 100 points", false, false, 100, false, false, 0, 0, 662, End::Replied},
        {"fuel category's 8 points in cents entry", false, true, 8, true, true, 0, 0, 670, End::Replied},
        {"redemption above the balance: refused", false, false, 5000, false, false, 0, 0, 670, End::Stopped},
        {"purchase on a card the service has blocked: refused", false, true, 500, false, false, 0, 0, 670,
         End::Replied, true},
        {"redemption of the whole balance", false, false, 670, false, false, 0, 0, 0, End::Replied},
        {"bakery's 10 points with the extra bonus point", true, true, 10, false, false, 1, 0, 131, End::Replied},
        {"bakery's 10 points with the five extra bonus points", true, true, 10, false, false, 0, 1, 146, End::Replied},
    };
    for (const auto &c : cases) {
        screen = ScreenState();
        CardInReader &card = c.bakery ? bakeryCard : chipCard;
        const long long cardNumber = c.bakery ? 904001 : 330001;
        ports.chip = &card;
        settings.ProjectCode = c.bakery ? "090404" : "220300";
        settings.TerminalCode = c.bakery ? "BAKE00001" : "SHOP00003";
        // Only the shop's cases have a contribution.
        settings.CONTRIBUTION = c.bakery ? 0 : 250;
        request.card.cardNumber = cardNumber;
        request.add = c.add;
        request.enteredValue = c.value;
        request.centsEntry = c.centsEntry;
        request.pointsInput = !c.centsEntry;
        request.categoryPoints = c.categoryPoints;
        request.bonusA = c.bonusA;
        request.bonusB = c.bonusB;
        // Each booking starts from the balance the chip holds now, so the cases run in sequence on
        // the same two cards.
        request.card.balance = card.memory().balance();
        // Blocks the card at the service for the one case that needs it and unblocks it for the
        // others.
        central::testing::setCardBlocked(central, cardNumber, c.blockedAtService);
        const BookingOutcome outcome = book();
        EXPECT_EQ(outcome.end, c.end) << c.path << ": " << screen.main.toStdString();
        // No case leaves the chip and the service apart.
        EXPECT_FALSE(outcome.chipMayDiffer) << c.path;
        EXPECT_EQ(card.memory().balance(), c.balanceAfter) << c.path << ": " << screen.main.toStdString();
        EXPECT_TRUE(card.memory().consistent) << c.path;
        EXPECT_EQ(central::testing::cardBalance(central, cardNumber), c.balanceAfter) << c.path;
    }
}

// What the service answers decides whether the chip keeps the booking.
TEST_F(ChipBookingTest, ChipFollowsTheServiceOutcome)
{
    using Kind = protocol::ServiceError::Kind;
    // Only the answers that leave the outcome unknown keep the chip written, at 1262, with the
    // chip notice; refusals and a request not sent put the chip back.
    const struct {
        const char *name;
        ScriptedTransport::Answer answer;
        long long chipBalance;
        BookingOutcome::End end;
        const char *statusStart;
        bool chipNotice; // the unknown outcome's chip text follows the status
    } cases[] = {
        {"booked", std::string("SUCCESS=1262;BOOKED=12"), 1262, BookingOutcome::End::Replied, "Transaction completed",
         false},
        {"refused", std::string("ERROR=300"), 1250, BookingOutcome::End::Replied, "Incorrect balance", false},
        {"refused twice today", std::string("ERROR=4501"), 1250, BookingOutcome::End::Stopped, "Transaction cancelled",
         false},
        {"refused by code", std::string("FAILED=500"), 1250, BookingOutcome::End::Replied, "Card not registered", false},
        {"not sent", Kind::NotSent, 1250, BookingOutcome::End::NotSent, "No connection", false},
        {"no reply", Kind::NoReply, 1262, BookingOutcome::End::OutcomeUnknown, "No reply from the server", true},
        {"unreadable reply", std::string("<html>"), 1262, BookingOutcome::End::OutcomeUnknown, "No reply", true},
    };
    for (const auto &c : cases) {
        // A fresh card for each case, since a booked case changes the balance.
        onReader.card = devices::MemoryCardModel(image(), {0xA1, 0xB2, 0xC3});
        transport.answers = {c.answer};
        screen.main.clear();
        const BookingOutcome outcome = book();
        EXPECT_EQ(outcome.end, c.end) << c.name;
        EXPECT_EQ(outcome.chipMayDiffer, c.chipNotice) << c.name;
        EXPECT_EQ(onReader.memory().balance(), c.chipBalance) << c.name;
        EXPECT_TRUE(onReader.memory().consistent) << c.name;
        if (c.chipBalance == 1250) {
            // Put back byte for byte: the memory equals that of a fresh model of the same image.
            EXPECT_EQ(onReader.card.memory(), devices::MemoryCardModel(image(), {}).memory()) << c.name;
        }
        EXPECT_TRUE(screen.main.startsWith(QString::fromLatin1(c.statusStart))) << c.name << ": "
                                                                                << screen.main.toStdString();
        EXPECT_EQ(screen.main.contains(chipWrittenText(1)), c.chipNotice) << c.name;
    }
}

TEST_F(ChipBookingTest, CardPulledOutAtEachStep)
{
    // Whichever step the card is pulled at before sending, the booking stops with nothing sent;
    // each expected text is checked against a cleared status line.
    const struct {
        const char *pullOn;
        const char *status;
    } beforeSending[] = {
        {"FF20", ""},                   // at the code: the status keeps its text, nothing written
        {"FFB0", "Error writing data"}, // between the code and the write
        {"FFD6", "Error writing data"}, // during the write
    };
    for (const auto &c : beforeSending) {
        onReader.card = devices::MemoryCardModel(image(), {0xA1, 0xB2, 0xC3});
        onReader.present = true;
        onReader.pullOn = c.pullOn;
        transport.requests.clear();
        screen.main.clear();
        EXPECT_EQ(book().end, BookingOutcome::End::Stopped) << c.pullOn;
        EXPECT_TRUE(transport.requests.empty()) << c.pullOn;
        EXPECT_EQ(screen.main, QString::fromLatin1(c.status)) << c.pullOn;
    }

    // While the booking is on its way: refused, and the chip cannot be set back.
    onReader.card = devices::MemoryCardModel(image(), {0xA1, 0xB2, 0xC3});
    onReader.present = true;
    onReader.pullOn.clear();
    // Pulled out while the request is in flight and then refused, the chip keeps the booking, and
    // Book reports that it could not be set back.
    transport.duringPost = [this] { onReader.present = false; };
    transport.answers = {std::string("ERROR=300")};
    EXPECT_TRUE(book().chipMayDiffer);
    EXPECT_EQ(screen.main, QStringLiteral("Incorrect balance or connection error The card could not be set back: card "
                                          "and server differ. Check the balance."));
    EXPECT_TRUE(screen.red);
    EXPECT_EQ(screen.panel, screen.main);

    // The chip kept that booking: booked again from the old balance, it is refused before
    // anything is written or sent.
    transport.answers = {std::string("SUCCESS=1262;BOOKED=12")};
    transport.requests.clear();
    onReader.present = true;
    // The chip now holds 1262, not the request's 1250, so the booking stops before anything is
    // written or sent.
    EXPECT_EQ(book().end, BookingOutcome::End::Stopped);
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_EQ(onReader.memory().balance(), 1262);

    // From the balance it holds, booked while it was pulled out: the chip had it already.
    request.card.balance = 1262;
    // From 1262, the service's success of 12 takes the chip to 1274.
    transport.answers = {std::string("SUCCESS=1274;BOOKED=12")};
    EXPECT_EQ(book().end, BookingOutcome::End::Replied);
    EXPECT_EQ(screen.main, QStringLiteral("Transaction completed"));
}

// Nothing is written, and nothing sent, unless the chip in the reader is the booked card with the
// booked balance and the values fit the chip's record.
TEST_F(ChipBookingTest, RefusedBeforeAnythingIsWritten)
{
    const auto giftCard = [](BookingRequest &r) { r.card.cardType = 2; };
    const auto subtract = [](BookingRequest &r) { r.add = false; };
    const char *const wrongCard = "The chip card in the reader is not the booked card or holds another balance.";
    const char *const doesNotFit = "This amount does not fit on the chip card.";
    // The first three cases fail the fit check before any chip command, so no commands are sent.
    // The last two present the code and read the chip, then find another card number or balance.
    const struct {
        const char *name;
        devices::ChipBytes image;
        std::function<void(BookingRequest &)> change;
        long long value;
        const char *status;
        bool codePresented;
    } cases[] = {
        {"gift card top-up of 655.36", image(), giftCard, 65536, doesNotFit, false},
        {"65535 reads back as 0", image(), giftCard, 65535, doesNotFit, false},
        {"more than the balance", image(), subtract, 1251, doesNotFit, false},
        {"another card", devices::testing::ChipImage().block("ED", "100002", "0004E2", "0004D8", "090130", "000A").bytes(),
         nullptr, 1234, wrongCard, true},
        {"another balance", devices::testing::ChipImage().block("ED", "100001", "0004E3", "0004D9", "090130", "000A").bytes(),
         nullptr, 1234, wrongCard, true},
    };
    for (const auto &c : cases) {
        onReader.card = devices::MemoryCardModel(c.image, {0xA1, 0xB2, 0xC3});
        onReader.commands.clear();
        // The request is saved and restored so that each case changes only its own copy of the
        // fixture's request.
        BookingRequest saved = request;
        request.enteredValue = c.value;
        if (c.change)
            c.change(request);
        const BookingOutcome outcome = book();
        request = saved;
        EXPECT_EQ(outcome.end, BookingOutcome::End::Stopped) << c.name;
        EXPECT_TRUE(transport.requests.empty()) << c.name;
        // Nothing was written: the memory equals that of a fresh model of the same image.
        EXPECT_EQ(onReader.card.memory(), devices::MemoryCardModel(c.image, {}).memory()) << c.name;
        EXPECT_EQ(!onReader.commands.empty(), c.codePresented) << c.name;
        EXPECT_TRUE(screen.main.startsWith(QString::fromLatin1(c.status))) << c.name << ": " << screen.main.toStdString();
    }
}

// A card read from the chip is never booked without the chip: the reader is gone (unplugged).
// A card typed or scanned on such a terminal still books without one.
TEST_F(ChipBookingTest, CardFromTheChipIsNotBookedWithoutTheReader)
{
    ports.chip = &noChip;
    EXPECT_EQ(book().end, BookingOutcome::End::Stopped);
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_TRUE(screen.main.startsWith(QStringLiteral("The card reader is not connected")));

    // State 0, a card not read from the chip, books without a reader.
    request.card.chipCardState = 0;
    transport.answers.push_back(std::string("SUCCESS=1262;BOOKED=12"));
    EXPECT_EQ(book().end, BookingOutcome::End::Replied);
}

TEST_F(ChipBookingTest, RenewalFeeLeavesTheChipAlone)
{
    request.card.chipCardState = -1; // the card-inserted sequence wrote the chip
    request.add = false;
    request.enteredValue = 250;
    transport.answers.push_back(std::string("SUCCESS=1000;BOOKED=250"));
    EXPECT_EQ(book().end, BookingOutcome::End::Replied);
    EXPECT_TRUE(onReader.commands.empty());
    EXPECT_EQ(transport.requests.size(), 1u);
}

TEST_F(ChipBookingTest, UnknownOutcomeOfAWrittenChipIsInTheJournal)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The file gets a name of its own, made from the test's name and the process id, so that
    // separate runs do not share a journal.
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / (std::string("chip-journal-") + info->name() + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        SqliteBookingJournal journal(file, clock.localNow());
        ports.journal = &journal;
        transport.answers = {protocol::ServiceError::Kind::NoReply};
        book();
        const std::vector<JournalEntry> open = journal.unchecked();
        ASSERT_EQ(open.size(), 1u);
        // An unknown outcome after the chip was written stays unchecked and is marked chipWritten,
        // and its text mentions the chip.
        EXPECT_TRUE(open[0].booking.chipWritten);
        EXPECT_TRUE(uncheckedBookingText(open[0], 1, kEuroAmount).contains(chipWrittenText(1)));
        // Cleared before the journal goes out of scope, since the fixture's ports outlive it; the
        // scope's end closes the journal before the file is removed.
        ports.journal = nullptr;
    }
    std::filesystem::remove(file);
}

// Refused while the card was pulled out: the chip keeps the booking, and the card stays on record
// as one whose chip may differ until the staff have checked it.
TEST_F(ChipBookingTest, ChipThatCannotBeSetBackIsOnRecord)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / (std::string("chip-journal-setback-") + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        SqliteBookingJournal journal(file, clock.localNow());
        ports.journal = &journal;
        transport.duringPost = [this] { onReader.present = false; };
        transport.answers = {std::string("ERROR=300")};
        EXPECT_TRUE(book().chipMayDiffer);
        // Recorded per project and card number: another card of the same project is not marked.
        EXPECT_TRUE(journal.chipMayDifferOn("090130", 100001));
        EXPECT_FALSE(journal.chipMayDifferOn("090130", 100002));
        ports.journal = nullptr;
    }
    std::filesystem::remove(file);
}

TEST_F(BookingFlowTest, GiftCardDialogsChooseTheCompanyOrStop)
{
    request.card.cardType = 2;
    request.card.balance = 0;
    // A gift card at balance 0 with companies shown goes through the gift card dialogs; the
    // company dialog's index 2 is sent as "0002".
    settings.showcompanies = 1;
    transport.answers.push_back(std::string("SUCCESS=500;BOOKED=500"));
    book();
    EXPECT_EQ(sentBlock(0).substr(137, 4), "0002");

    // Cancelling a dialog stops the booking with the dialog sound.
    dialogs.confirmGift = false;
    sounds.clear();
    EXPECT_EQ(book().end, BookingOutcome::End::Stopped);
    EXPECT_EQ(sounds.waves, QStringList{QStringLiteral("DIALOG")});
}

TEST_F(BookingFlowTest, NoSoundsWhenSoundIsOff)
{
    // Both a success and a refusal are booked; with sound disabled, neither a wave nor a tone is
    // recorded.
    framework::sounds::setEnabled(false);
    transport.answers = {std::string("SUCCESS=1255;BOOKED=5"), std::string("ERROR=400")};
    book();
    book();
    EXPECT_TRUE(sounds.waves.isEmpty());
    EXPECT_TRUE(sounds.tones.isEmpty());
}

} // namespace
} // namespace transactions
