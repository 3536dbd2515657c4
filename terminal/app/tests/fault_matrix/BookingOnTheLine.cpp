#include "BookingOnTheLine.h"

#include "ModalDriver.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"

#include <RunningCentral.h>
#include <SqliteDatabase.h>
#include <TestSupport.h>
#include <TfrmTransact.h>

#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <thread>

namespace terminal::faultmatrix {
namespace {

using central::testing::RunningCentral;
using framework::testing::clickKey;
using framework::testing::expire;
using protocol::testing::HoldingProxy;

// The demo shop's station, entering purchase amounts in money; a booking without a reply is
// given up after one second. The card lookup before it has time to spare on a busy machine.
constexpr char kStationFile[] = "ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\ninputpoints=2\r\n"
                                "[Service]\r\nLookupTimeout=10000\r\nBookingTimeout=1000\r\n";
constexpr char kBookingPath[] = "/SW2012/Transact/Transact11.dll";
constexpr long long kCardNumber = 100001; // Jan de Vries, 1250 points
constexpr char kCardText[] = "2201000001";

int bookingsOfTheCard(const RunningCentral &central)
{
    storage::Database db(central.databasePath());
    storage::Statement count = db.prepare("SELECT COUNT(*) FROM transactions WHERE card_number = ?");
    count.bind(1, kCardNumber);
    return count.step() ? static_cast<int>(count.integer(0)) : -1;
}

std::string colourName(const QColor &colour)
{
    if (colour == QColor(Qt::red))
        return "red";
    if (colour == QColor(0, 0, 128))
        return "navy";
    return colour.name().toStdString();
}

int bookingRequestsSent(const HoldingProxy &relay)
{
    int count = 0;
    for (const std::string &line : relay.requestLines())
        count += line.find(kBookingPath) != std::string::npos ? 1 : 0;
    return count;
}

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// The seeded service, the relay before it and a terminal's program folder whose deployment
// names the relay as its service.
class Station {
public:
    Station() : m_relay(m_central.port())
    {
        m_folder.writeSettings(kStationFile + ("printer=" + receiptPath().toStdString() + "\r\n"));
        std::string deployment = m_central.deploymentText();
        deployment.replace(deployment.find(m_central.host()), m_central.host().size(), m_relay.host());
        protocol::testing::writeDeploymentFile(
            ProgramFolder(m_folder.root()).deploymentFile().toStdString(), deployment);
    }
    ~Station()
    {
        m_window.reset();
        framework::setMainWindow(nullptr);
    }

    RunningCentral &central() { return m_central; }
    HoldingProxy &relay() { return m_relay; }
    QString receiptPath() const { return m_folder.root() + QStringLiteral("/receipt.pdf"); }

    // The window started as a shop's terminal starts.
    TfrmMain &start()
    {
        m_window = testing::startShopTerminal(m_folder.root(), m_clock);
        return *m_window;
    }

    // What a wedge reader does: the card's text into the hidden input field, then Enter.
    void readCard(const QString &text)
    {
        clickKey(m_window.get(), Qt::Key_Escape);
        QTest::keyClicks(m_window->findChild<QPlainTextEdit *>(QStringLiteral("edtDummy")), text);
        clickKey(m_window.get(), Qt::Key_Return);
        expire(timer("KeyInputTimer"));
    }

    // The timers that could reset the screen or call again, as if their time had come.
    void runTheWindowsTimers()
    {
        m_clock->advance(10 * 60 * 1000);
        expire(timer("tmrTimeout"));
        expire(timer("tmrTimeoutSlideDown"));
        QMetaObject::invokeMethod(timer("tmrSlideDown"), "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
    }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    template <typename T = QWidget>
    T *form(const char *name) const
    {
        return m_window->transactionForm()->findChild<T *>(QString::fromLatin1(name));
    }

private:
    QTimer *timer(const char *name) const { return child<QTimer>(name); }

    RunningCentral m_central;
    HoldingProxy m_relay;
    testing::ProgramFolderFixture m_folder;
    std::shared_ptr<mainloop::ManualClock> m_clock =
        std::make_shared<mainloop::ManualClock>(QDateTime::currentDateTime()); // bookings of today only
    std::unique_ptr<TfrmMain> m_window;
};

std::string commitState(const QWidget &button)
{
    if (!button.isVisible())
        return "hidden";
    return button.isEnabled() ? "free" : "locked";
}

} // namespace

CaseResult bookUnder(const FaultCase &fault)
{
    framework::TPDialog::clearNextAnswers();
    framework::TPDialog::clearRecentRequests();
    Station station;
    station.start();
    station.readCard(QString::fromLatin1(kCardText));
    require(station.child<QLineEdit>("edtBalance")->text() == QStringLiteral("1250"), "the card lookup failed");
    for (const char *key : {"btn5", "btn0", "btn0", "btnOk"})
        QTest::mouseClick(station.form<QPushButton>(key), Qt::LeftButton);
    require(station.form("BtnCommit")->isVisible(), "the amount was not confirmed");

    HoldingProxy &relay = station.relay();
    const int bookingsBefore = bookingsOfTheCard(station.central());
    relay.setReply(fault.replyStatus, fault.replyBody);
    relay.setMode(fault.mode);
    QTest::mouseClick(station.form<QPushButton>("BtnCommit"), Qt::LeftButton);

    CaseResult result;
    const auto *status = station.child<QLabel>("lblStatus");
    result.status = status->text().toStdString();
    result.colour = colourName(status->palette().color(QPalette::WindowText));
    result.resultShown = station.form("pnlResult")->isVisible();
    result.receiptPrinted = QFile::exists(station.receiptPath());
    result.commit = commitState(*station.form("BtnCommit"));

    // The line is sound again: a booking sent once more would now reach the service.
    relay.setMode(HoldingProxy::Mode::Forward);
    framework::TPDialog::setNextAnswer(framework::mrOk);
    station.runTheWindowsTimers();
    // The service has dealt with every request it got before its database is read.
    const QDeadlineTimer deadline(10000);
    while (relay.answeredByService() < relay.forwarded() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.requestsSent = bookingRequestsSent(relay);
    result.requestsAtService = relay.forwardedContaining(kBookingPath);
    result.bookingsAdded = bookingsOfTheCard(station.central()) - bookingsBefore;
    return result;
}

} // namespace terminal::faultmatrix
