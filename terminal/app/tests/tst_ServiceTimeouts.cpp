// A service that takes the request and never answers: the terminal does not freeze. The main
// window runs against the seeded reference service behind a loopback relay that can swallow a
// request or keep the service's reply back; the station's time-outs are short. While a call
// waits, the window's own timers are fired the way they would fire on their own: none of them
// may reset the screen or start a second call.
#include "ModalDriver.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <RunningCentral.h>
#include <TestSupport.h>
#include <TfrmTransact.h>
#include <Trace.h>

#include <calls/ServiceCallWait.h>
#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QPlainTextEdit>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

using central::testing::RunningCentral;
using framework::TPDialog;
using framework::testing::clickKey;
using framework::testing::expire;
using protocol::testing::HoldingProxy;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

// The demo shop's station, entering purchase amounts in money, with one-second lookup and
// booking time-outs.
constexpr char kStationFile[] = "ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=1\r\ninputpoints=2\r\n"
                                "[Service]\r\nLookupTimeout=1000\r\nBookingTimeout=1000\r\n";

// Bookings the service holds for a card, read from its database.
int bookingsInDatabase(const RunningCentral &central, int cardNumber)
{
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(central.databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM transactions WHERE card_number = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_int(statement, 1, cardNumber);
            if (sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

} // namespace

class ServiceTimeoutsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lookupWithoutAReplyEndsInTheNoConnectionMessage();
    void bookingWithoutAReplyIsUnknownAndNeverResent();

private:
    // The window started as a shop's terminal starts, its service reached through the relay.
    TfrmMain &start();
    // Runs `during` once, from the window's event loop, while the next service call waits with
    // its request at the relay.
    void whileACallWaits(std::function<void()> during);
    // What a wedge reader does: the card's text into the hidden input field, then Enter.
    void readCard(const QString &text);
    // The disturbances of a waiting call: the inactivity time-out long expired, the
    // finished-booking slide-down due, and `card` typed into the hidden field with its gap over.
    void fireTheWindowsTimers(const QString &card);
    QTimer *timer(const char *name) const { return m_window->findChild<QTimer *>(QString::fromLatin1(name)); }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return framework::testing::named<T>(m_window.get(), name);
    }
    bool shown(const char *name) const { return framework::testing::shownNamed(m_window.get(), name); }
    QString text(const char *name) const { return framework::testing::textOfNamed(m_window.get(), name); }
    template <typename T = QWidget>
    T *form(const char *name) const
    {
        return m_window->transactionForm()->findChild<T *>(QString::fromLatin1(name));
    }

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<HoldingProxy> m_relay;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
    framework::RecordingSoundOutput m_sounds;
};

void ServiceTimeoutsTest::init()
{
    m_central = std::make_unique<RunningCentral>(); // bookings change the cards: a service per test
    m_relay = std::make_unique<HoldingProxy>(m_central->port());
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_clock = std::make_shared<ManualClock>(QDateTime::currentDateTime()); // bookings of today only
    protocol::configureTrace({}, false);
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
    framework::sounds::setOutput(&m_sounds);
}

void ServiceTimeoutsTest::cleanup()
{
    terminal::testing::closeShopTerminal(m_window);
    m_relay.reset();
    m_central.reset();
    m_folder.reset();
}

TfrmMain &ServiceTimeoutsTest::start()
{
    const QString receipt = m_folder->root() + QStringLiteral("/receipt.pdf");
    m_folder->writeSettings(kStationFile + ("printer=" + receipt.toStdString() + "\r\n"));
    std::string deployment = m_central->deploymentText();
    deployment.replace(deployment.find(m_central->host()), m_central->host().size(), m_relay->host());
    protocol::testing::writeDeploymentFile(
        terminal::ProgramFolder(m_folder->root()).deploymentFile().toStdString(), deployment);

    m_window = terminal::testing::startShopTerminal(m_folder->root(), m_clock);
    return *m_window;
}

void ServiceTimeoutsTest::whileACallWaits(std::function<void()> during)
{
    auto *probe = new QTimer(m_window.get());
    probe->setInterval(5);
    const std::size_t seen = m_relay->requestLines().size();
    connect(probe, &QTimer::timeout, probe, [this, probe, during, seen] {
        if (!framework::serviceCallInProgress() || m_relay->requestLines().size() == seen)
            return;
        probe->stop();
        during();
        probe->deleteLater();
    });
    probe->start();
}

void ServiceTimeoutsTest::readCard(const QString &text)
{
    clickKey(m_window.get(), Qt::Key_Escape);
    auto *input = child<QPlainTextEdit>("edtDummy");
    QCOMPARE(m_window->focusWidget(), input);
    QTest::keyClicks(input, text);
    clickKey(m_window.get(), Qt::Key_Return);
    expire(timer("KeyInputTimer"));
}

void ServiceTimeoutsTest::fireTheWindowsTimers(const QString &card)
{
    m_clock->advance(10 * 60 * 1000);
    expire(timer("tmrTimeout"));
    expire(timer("tmrTimeoutSlideDown"));
    QMetaObject::invokeMethod(timer("tmrSlideDown"), "timeout", Qt::DirectConnection);
    for (const QChar key : card)
        m_window->KeyDownWithTimer(key.unicode());
    expire(timer("KeyInputTimer"));
}

void ServiceTimeoutsTest::lookupWithoutAReplyEndsInTheNoConnectionMessage()
{
    TfrmMain &window = start();
    QVERIFY(window.cardLookup());
    m_relay->setMode(HoldingProxy::Mode::Silent);

    bool loadingShown = false;
    int requestsWhileWaiting = -1;
    whileACallWaits([&] {
        // The relay passes the next connections on again: a second call would now succeed.
        m_relay->setMode(HoldingProxy::Mode::Forward);
        fireTheWindowsTimers(QStringLiteral("2201000002"));
        loadingShown = shown("pnlLoading"); // a reset would have closed it
        requestsWhileWaiting = static_cast<int>(m_relay->requestLines().size());
    });
    TPDialog::setNextAnswer(framework::mrOk);
    const int before = static_cast<int>(m_relay->requestLines().size());
    readCard(QStringLiteral("2201000001"));

    // The window kept running with the loading panel up; nothing reset it or called again.
    QVERIFY(loadingShown);
    QCOMPARE(requestsWhileWaiting, before + 1);
    // After the time-out: the no-connection message, the loading panel gone, no card.
    const QList<framework::DialogRequest> requests = TPDialog::recentRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().text, QStringLiteral("No connection with server.\r\nCheck your internet connection."));
    QVERIFY(!shown("pnlLoading"));
    QCOMPARE(window.cardLookup()->card().CardNumber, 0);

    // The card read while the call waited is looked up after it.
    QTRY_COMPARE(window.cardLookup()->card().CardNumber, 100002);
    QVERIFY(shown("pnlCustomer"));
    QCOMPARE(static_cast<int>(m_relay->requestLines().size()), before + 2);
}

void ServiceTimeoutsTest::bookingWithoutAReplyIsUnknownAndNeverResent()
{
    TfrmMain &window = start();
    readCard(QStringLiteral("2201000001")); // Jan de Vries, 1250 points
    QCOMPARE(text("edtBalance"), QStringLiteral("1250"));
    const int bookingsBefore = bookingsInDatabase(*m_central, 100001);
    for (const char *key : {"btn5", "btn0", "btn0", "btnOk"}) // 5,00: 5 points
        QTest::mouseClick(form<QPushButton>(key), Qt::LeftButton);
    QVERIFY(form("BtnCommit")->isVisible());

    // The service books it; its reply never reaches the terminal.
    m_relay->setMode(HoldingProxy::Mode::HoldReply);
    bool formLocked = false;
    bool reset = true;
    int requestsWhileWaiting = -1;
    whileACallWaits([&] {
        m_relay->setMode(HoldingProxy::Mode::Forward);
        fireTheWindowsTimers(QStringLiteral("2201000001"));
        formLocked = window.transactionForm()->isVisible() && window.transactionForm()->busy()
            && !form("BtnCommit")->isEnabled();
        reset = window.cardLookup()->card().CardNumber == 0;
        requestsWhileWaiting = static_cast<int>(m_relay->requestLines().size());
    });
    const int before = static_cast<int>(m_relay->requestLines().size());
    QTest::mouseClick(form<QPushButton>("BtnCommit"), Qt::LeftButton);

    QVERIFY(formLocked);
    QVERIFY(!reset);
    QCOMPARE(requestsWhileWaiting, before + 1);
    const QString unknown =
        QStringLiteral("No reply from the server: the outcome is unknown. Check the balance before booking again.");
    QCOMPARE(text("lblStatus"), unknown);
    QCOMPARE(child<QLabel>("lblStatus")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(form<QLabel>("lblStatus")->text(), unknown);
    QVERIFY(!form("pnlResult")->isVisible());
    // The card read meanwhile is looked up next; that lookup first names the booking whose
    // outcome was unknown, and the staff say they have checked it.
    TPDialog::setNextAnswer(framework::mrOk);
    // The commit button stays locked: the booking cannot be sent again from this screen.
    QVERIFY(form("BtnCommit")->isVisible() && !form("BtnCommit")->isEnabled());
    QTest::mouseClick(form<QPushButton>("BtnCommit"), Qt::LeftButton);
    clickKey(m_window.get(), Qt::Key_Return);

    // The card read while the booking waited is looked up after it and shows the real balance:
    // the service booked the 5 points once.
    QTRY_COMPARE(text("edtBalance"), QStringLiteral("1255"));
    QCOMPARE(m_relay->forwardedContaining("/SW2012/Transact/Transact11.dll"), 1);
    QCOMPARE(bookingsInDatabase(*m_central, 100001), bookingsBefore + 1);
    QVERIFY(TPDialog::recentRequests().last().text.contains(QStringLiteral("100001")));
}

QTEST_MAIN(ServiceTimeoutsTest)
#include "tst_ServiceTimeouts.moc"
