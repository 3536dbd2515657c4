// The chip card terminal end to end: the main window of the demo chip shop against the seeded
// service on loopback, its reader through the rig's own pcscd and virtual reader, and a memory
// card emulator behind it. Cards are inserted and pulled out by the emulator.
#include "ChipImage.h"

#include <ChipCardReader.h>
#include <ChipMemory.h>
#include <RunningCentral.h>
#include <SettingsTestSupport.h>
#include <ShopTerminal.h>
#include <TestSupport.h>
#include <TfrmConvertCard.h>
#include <TfrmTransact.h>
#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>

#include <QLabel>
#include <QPushButton>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <winscard.h>
#include <sys/stat.h>

#include <fstream>

using central::testing::RunningCentral;
using devices::testing::ChipImage;
using framework::TPDialog;
using terminal::TfrmMain;
using terminal::testing::ProgramFolderFixture;

namespace {

constexpr int kCardWaitMs = 20000; // bound of a wait for the reader, never a measured time
constexpr char kStation[] = "ProjectCode=220300\r\nTerminalCode=SHOP00003\r\nReaderNum=0\r\n";
constexpr char kCode[] = "A1B2C3";

// Waits until the PC/SC service sees the rig's reader empty: a card put in before the last one
// was seen leaving would pass for the same card.
bool readerEmpty()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return false;
    const std::string reader = "Virtual OMNIKEY CardMan 00 00";
    SCARD_READERSTATE state{};
    state.szReader = reader.c_str();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    bool empty = false;
    for (int i = 0; i < 40 && !empty; ++i) {
        if (SCardGetStatusChange(context, 500, &state, 1) == SCARD_S_SUCCESS) {
            empty = (state.dwEventState & SCARD_STATE_EMPTY) != 0;
            state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
        }
    }
    SCardReleaseContext(context);
    return empty;
}

// The rig's emulator process with its control FIFO and its memory dump.
class EmulatedCard {
public:
    EmulatedCard(const ChipImage &image, const char *code)
    {
        const QString image_ = m_dir.filePath(QStringLiteral("card.hex"));
        std::ofstream(image_.toStdString()) << devices::hexFromBytes(image.bytes());
        ::mkfifo(control().toLocal8Bit().constData(), 0600);
        m_process.setProgram(qEnvironmentVariable("CHIP_EMULATOR"));
        m_process.setArguments({QStringLiteral("--port"), qEnvironmentVariable("CHIP_RIG_PORT"),
                                QStringLiteral("--image"), image_, QStringLiteral("--code"), QString::fromLatin1(code),
                                QStringLiteral("--control"), control(), QStringLiteral("--dump"), dump()});
        m_process.start();
        m_process.waitForStarted();
    }
    ~EmulatedCard()
    {
        send("quit");
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
        readerEmpty();
    }
    void send(const char *line) const
    {
        std::ofstream(control().toStdString()) << line << '\n';
    }
    devices::ChipMemory memory() const
    {
        std::ifstream in(dump().toStdString());
        std::string hex;
        in >> hex;
        return devices::parseChipMemory(hex.substr(0, 122) + "9000").value_or(devices::ChipMemory{});
    }
    int triesLeft() const
    {
        std::ifstream in(dump().toStdString());
        std::string hex;
        int tries = -1;
        in >> hex >> tries;
        return tries;
    }
    // The command prefix the card waits for to be pulled out ("-": none).
    std::string pullOn() const
    {
        std::ifstream in(dump().toStdString());
        std::string hex, tries, prefix;
        in >> hex >> tries >> prefix;
        return prefix;
    }

private:
    QString control() const { return m_dir.filePath(QStringLiteral("control")); }
    QString dump() const { return m_dir.filePath(QStringLiteral("dump.txt")); }

    QTemporaryDir m_dir;
    QProcess m_process;
};

long long queryNumber(const RunningCentral &central, const char *sql, long long card)
{
    sqlite3 *db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(central.databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(s, 1, card);
            if (sqlite3_step(s) == SQLITE_ROW)
                value = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

long long serviceBalance(const RunningCentral &central, long long card)
{
    return queryNumber(central, "SELECT balance FROM cards WHERE card_number = ?", card);
}

long long serviceBookings(const RunningCentral &central, long long card)
{
    return queryNumber(central, "SELECT COUNT(*) FROM transactions WHERE card_number = ?", card);
}

long long serviceTransfers(const RunningCentral &central, long long oldCard)
{
    return queryNumber(central, "SELECT COUNT(*) FROM card_transfers WHERE old_card = ?", oldCard);
}

// A chip of the chip shop: card number, 600 points after the last booking, expiry day.
ChipImage chipCard(const char *number, const char *expiry = "FFFFFF")
{
    return ChipImage().block("ED", number, "000258", "0001F4", "220300", "0064").expiry(expiry);
}

} // namespace

class ChipTerminalTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void insertedCardIsLookedUpBookedAndAgreesWithTheService();
    void renewalThenBookingAgreeAndTheFeeIsChargedOnce();
    void otherProjectsCardIsNeitherTriedNorCharged();
    void feeRefusedThenCardPulledIsAskedAboutAtTheNextInsertion();
    void wrongCardInTheReaderIsNotBooked();
    void lostReaderRefusesTheBookingUntilItIsBack();
    void wrongCodeShowsTheTextAndCostsOneTry();
    void bookingThatCannotBeSentSetsTheChipBack();
    void cardPulledDuringTheWriteSendsNothing();
    void cardPulledBeforeItCouldBeSetBackKeepsTheWarning();
    void transferIsOfferedOnlyForTheCardTheChipProduced();

private:
    TfrmMain &start();
    void waitForCard(long long number);
    QString status() const { return m_window->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(); }
    void setServiceBalance(long long card, long long balance);
    void setProjectSetting(const char *key, const char *value);
    // The rig's pcscd stopped or started again (the emulator finds its reader again by itself).
    void rig(const char *command);
    bool m_rigStopped = false;

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<terminal::mainloop::ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
};

void ChipTerminalTest::init()
{
    QVERIFY2(!qEnvironmentVariable("PCSCLITE_CSOCK_NAME").isEmpty(), "the chip rig fixture did not run");
    m_central = std::make_unique<RunningCentral>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_clock = std::make_shared<terminal::mainloop::ManualClock>(QDateTime::currentDateTime());
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
}

void ChipTerminalTest::cleanup()
{
    if (m_rigStopped) // a test that failed half-way leaves the rig running for the next
        rig("start");
    m_window.reset();
    framework::setMainWindow(nullptr);
    m_central.reset();
    m_folder.reset();
}

TfrmMain &ChipTerminalTest::start()
{
    m_folder->writeSettings(kStation);
    protocol::testing::writeDeploymentFile(
        terminal::ProgramFolder(m_folder->root()).deploymentFile().toStdString(),
        m_central->deploymentText() + "[ChipSecurity]\nDefault=" + kCode + "\n");
    m_window = terminal::testing::startShopTerminal(m_folder->root(), m_clock);
    return *m_window;
}

void ChipTerminalTest::setServiceBalance(long long card, long long balance)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(m_central->databasePath().c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE cards SET balance = " + std::to_string(balance) + " WHERE card_number = "
        + std::to_string(card);
    QCOMPARE(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void ChipTerminalTest::setProjectSetting(const char *key, const char *value)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(m_central->databasePath().c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("INSERT OR REPLACE INTO project_settings (project, position, key, value) "
                                        "VALUES ('220300', 999, '")
        + key + "', '" + value + "')";
    QCOMPARE(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void ChipTerminalTest::rig(const char *command)
{
    m_rigStopped = QByteArray(command) == "stop";
    const QString socket = qEnvironmentVariable("PCSCLITE_CSOCK_NAME");
    QStringList arguments{QString::fromLatin1(command), QFileInfo(socket).path()};
    if (QByteArray(command) == "start")
        arguments << qEnvironmentVariable("CHIP_RIG_PORT");
    QCOMPARE(QProcess::execute(qEnvironmentVariable("CHIP_RIG_SCRIPT"), arguments), 0);
}

void ChipTerminalTest::waitForCard(long long number)
{
    QTRY_VERIFY_WITH_TIMEOUT(m_window->cardLookup() && m_window->cardLookup()->card().CardNumber == number,
                             kCardWaitMs);
}

void ChipTerminalTest::insertedCardIsLookedUpBookedAndAgreesWithTheService()
{
    TfrmMain &window = start();
    QVERIFY(window.chipReader()->connection());
    EmulatedCard card(chipCard("330001", "1F0C63"), kCode); // valid until 31-12-2099
    waitForCard(330001);
    QVERIFY(window.chipReader()->chipPresent());
    QCOMPARE(window.chipReader()->chipBalance(), 600);
    QCOMPARE(window.transactionForm()->card().chipCardState, 1); // booked from the chip's balance
    QCOMPARE(window.transactionForm()->card().balance, 600);

    const auto outcome = window.transactionForm()->bookPreset(true, 40);
    QVERIFY(outcome.reply.success);
    QCOMPARE(serviceBalance(*m_central, 330001), 640);
    QCOMPARE(card.memory().balance(), 640);
    QVERIFY(card.memory().consistent);

    card.send("out");
    QTRY_VERIFY_WITH_TIMEOUT(!window.chipReader()->chipPresent(), kCardWaitMs);
    QCOMPARE(window.cardLookup()->card().CardNumber, 0);
}

// Lapsed for years: renewed for a year from today, the fee booked once on chip and service, and
// the booking after it starts from the balance less the fee, so both agree.
void ChipTerminalTest::renewalThenBookingAgreeAndTheFeeIsChargedOnce()
{
    TfrmMain &window = start();
    TPDialog::setNextAnswer(1); // the information dialog of the renewal
    EmulatedCard card(chipCard("330002", "010118"), kCode); // expired 01-01-2024
    waitForCard(330002);
    QCOMPARE(serviceBookings(*m_central, 330002), 1); // the fee
    QCOMPARE(serviceBalance(*m_central, 330002), 350);
    QCOMPARE(card.memory().balance(), 350);
    const QDate today = m_clock->localNow().date();
    const QDate until = today.addYears(1);
    QVERIFY(card.memory().expiry == std::chrono::year{until.year()} / until.month() / until.day());
    QVERIFY(TPDialog::recentRequests().last().text.startsWith(QStringLiteral("Uw Brightsave contributie is verlengd tot ")));

    const auto outcome = window.transactionForm()->bookPreset(true, 40);
    QVERIFY(outcome.reply.success);
    QCOMPARE(serviceBalance(*m_central, 330002), 390);
    QCOMPARE(card.memory().balance(), 390);
    QVERIFY(card.memory().consistent);

    // In again: valid now, nothing charged.
    card.send("out");
    QTRY_VERIFY_WITH_TIMEOUT(!window.chipReader()->chipPresent(), kCardWaitMs);
    QVERIFY(readerEmpty());
    card.send("in");
    QTRY_VERIFY_WITH_TIMEOUT(window.chipReader()->chipPresent(), kCardWaitMs);
    waitForCard(330002);
    QCOMPARE(serviceBookings(*m_central, 330002), 2);
    QCOMPARE(card.memory().balance(), 390);
}

// Another project's card at a membership terminal: no security code is tried on it (three wrong
// ones lock it for good) and no fee is booked; the lookup refuses it.
void ChipTerminalTest::otherProjectsCardIsNeitherTriedNorCharged()
{
    TfrmMain &window = start();
    QSignalSpy handled(window.chipReader(), &devices::ChipCardReader::cardHandled);
    const ChipImage other = ChipImage().block("ED", "330002", "000258", "0001F4", "330100", "0064").expiry("010118");
    EmulatedCard card(other, "112233");
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kCardWaitMs);
    QCOMPARE(card.triesLeft(), 3);
    QCOMPARE(serviceBookings(*m_central, 330002), 0);
    QCOMPARE(card.memory().bytes, devices::ChipBytes(other.bytes().begin(), other.bytes().begin() + 61));
}

// The fee refused by the service and the card pulled before it could be set back: the card is on
// record as one whose chip may differ, and the staff are asked at its next insertion.
void ChipTerminalTest::feeRefusedThenCardPulledIsAskedAboutAtTheNextInsertion()
{
    TfrmMain &window = start();
    setServiceBalance(330002, 100); // the service refuses to take the fee of 250
    EmulatedCard card(chipCard("330002", "010118"), kCode);
    card.send("pull-on FFD60027 1"); // the renewal's block goes on, the write back does not
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("Fee not booked.")), kCardWaitMs);
    QVERIFY2(status().endsWith(QStringLiteral("The card could not be set back: card and server differ. Check the balance.")),
             qPrintable(status()));
    QCOMPARE(serviceBookings(*m_central, 330002), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window.chipReader()->chipPresent(), kCardWaitMs);
    QVERIFY(readerEmpty());

    TPDialog::setNextAnswer(2); // not checked yet
    TPDialog::setNextAnswer(2);
    card.send("in");
    waitForCard(330002);
    bool asked = false;
    for (const auto &request : TPDialog::recentRequests())
        asked = asked || request.text.contains(QStringLiteral("may hold different balances"));
    QVERIFY(asked);
}

// The booking of one card with another chip in the reader writes nothing and sends nothing.
void ChipTerminalTest::wrongCardInTheReaderIsNotBooked()
{
    TfrmMain &window = start();
    EmulatedCard card(chipCard("330002", "1F0C63"), kCode);
    waitForCard(330002);
    window.cardLookup()->LookupCard("220300", "330001");
    waitForCard(330001);
    const auto outcome = window.transactionForm()->bookPreset(true, 40);
    QCOMPARE(int(outcome.end), int(transactions::BookingOutcome::End::Stopped));
    QVERIFY2(status().startsWith(QStringLiteral("The chip card in the reader is not the booked card")),
             qPrintable(status()));
    QCOMPARE(serviceBookings(*m_central, 330001), 0);
    QCOMPARE(serviceBookings(*m_central, 330002), 0);
    QCOMPARE(card.memory().balance(), 600);
}

// The PC/SC service goes away under a card that was read: the status line says so, a booking of
// that card is refused rather than booked at the service alone, and once the service is back the
// card is read and booked on both again.
void ChipTerminalTest::lostReaderRefusesTheBookingUntilItIsBack()
{
    TfrmMain &window = start();
    EmulatedCard card(chipCard("330001", "1F0C63"), kCode);
    waitForCard(330001);
    rig("stop");
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Card reader connection lost. Reconnecting..."), kCardWaitMs);
    QVERIFY(!window.chipReader()->chipPresent());
    const auto refused = window.transactionForm()->bookPreset(true, 40);
    QCOMPARE(int(refused.end), int(transactions::BookingOutcome::End::Stopped));
    QCOMPARE(serviceBookings(*m_central, 330001), 0);

    rig("start");
    QTRY_VERIFY_WITH_TIMEOUT(window.chipReader()->chipPresent(), kCardWaitMs); // the card is read again
    waitForCard(330001);
    const auto booked = window.transactionForm()->bookPreset(true, 40);
    QVERIFY(booked.reply.success);
    QCOMPARE(serviceBalance(*m_central, 330001), 640);
    QCOMPARE(card.memory().balance(), 640);
}

void ChipTerminalTest::wrongCodeShowsTheTextAndCostsOneTry()
{
    start();
    EmulatedCard card(chipCard("330003"), "112233"); // a new card with another code
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Card invalid or not readible"), kCardWaitMs);
    QCOMPARE(card.triesLeft(), 2);
    QVERIFY(!card.memory().expiry.has_value());
    QCOMPARE(serviceBookings(*m_central, 330003), 0);
}

void ChipTerminalTest::bookingThatCannotBeSentSetsTheChipBack()
{
    TfrmMain &window = start();
    EmulatedCard card(chipCard("330001", "1F0C63"), kCode);
    waitForCard(330001);
    m_central->stop(); // connection refused: nothing leaves
    const auto outcome = window.transactionForm()->bookPreset(true, 40);
    QCOMPARE(int(outcome.end), int(transactions::BookingOutcome::End::NotSent));
    QCOMPARE(card.memory().balance(), 600);
    const devices::ChipBytes before = chipCard("330001", "1F0C63").bytes();
    QCOMPARE(card.memory().bytes, devices::ChipBytes(before.begin(), before.begin() + 61));
}

void ChipTerminalTest::cardPulledDuringTheWriteSendsNothing()
{
    TfrmMain &window = start();
    EmulatedCard card(chipCard("330001", "1F0C63"), kCode);
    waitForCard(330001);
    card.send("pull-on FFD60027");
    QTRY_COMPARE_WITH_TIMEOUT(card.pullOn(), std::string("FFD60027"), kCardWaitMs);
    const auto outcome = window.transactionForm()->bookPreset(true, 40);
    QCOMPARE(int(outcome.end), int(transactions::BookingOutcome::End::Stopped));
    QCOMPARE(serviceBookings(*m_central, 330001), 0);
    QCOMPARE(status(), QStringLiteral("Error writing data"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.chipReader()->chipPresent(), kCardWaitMs);
}

void ChipTerminalTest::cardPulledBeforeItCouldBeSetBackKeepsTheWarning()
{
    TfrmMain &window = start();
    EmulatedCard card(chipCard("330001", "1F0C63"), kCode);
    waitForCard(330001);
    card.send("pull-on FFD60027 1"); // the booking's write goes through, the write back does not
    QTRY_COMPARE_WITH_TIMEOUT(card.pullOn(), std::string("FFD60027"), kCardWaitMs);
    m_central->stop();
    window.transactionForm()->bookPreset(true, 40);
    QCOMPARE(card.memory().balance(), 640);
    const QString warning = status();
    QVERIFY2(warning.endsWith(QStringLiteral("The card could not be set back: card and server differ. Check the balance.")),
             qPrintable(warning));
    // Taken out: the screen goes back to idle and the warning stays.
    QTRY_VERIFY_WITH_TIMEOUT(!window.chipReader()->chipPresent(), kCardWaitMs);
    QCOMPARE(window.cardLookup()->card().CardNumber, 0);
    QCOMPARE(status(), warning);
}

// Where cards convert, the transfer is offered for the card the inserted chip's lookup produced;
// a card scanned while that chip still lies in the reader is not offered (its account would move
// and the card be blocked).
void ChipTerminalTest::transferIsOfferedOnlyForTheCardTheChipProduced()
{
    setProjectSetting("CONVERSIONTYPE", "1");
    TfrmMain &window = start();
    int offers = 0;
    const auto cancelOffer = [&offers](transactions::cards::TfrmConvertCard *dialog) {
        ++offers;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    };
    framework::testing::whenShown<transactions::cards::TfrmConvertCard>(cancelOffer);
    EmulatedCard card(chipCard("330002", "1F0C63"), kCode);
    waitForCard(330002);
    QTRY_COMPARE_WITH_TIMEOUT(offers, 1, kCardWaitMs);

    framework::testing::whenShown<transactions::cards::TfrmConvertCard>(cancelOffer);
    window.cardLookup()->LookupCard("220300", "330001"); // where a scanned card's lookup goes
    waitForCard(330001);
    QVERIFY(window.chipReader()->chipPresent());
    QCOMPARE(offers, 1); // the offer runs inside the lookup: none came for the typed card
    QCOMPARE(serviceTransfers(*m_central, 330001), 0);
    QCOMPARE(serviceTransfers(*m_central, 330002), 0);
    QCOMPARE(serviceBalance(*m_central, 330001), 600);
}

QTEST_MAIN(ChipTerminalTest)
#include "tst_ChipTerminal.moc"
