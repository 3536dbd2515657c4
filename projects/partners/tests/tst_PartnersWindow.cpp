// The partners on the main window against the seeded reference service, end to end: the till's
// datagrams on loopback, the deposit listener with basic authentication, the vehicle registry
// and the product list. The relay in front of the service counts the bookings.
#include "DemoShopCopy.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"

#include <ProfXPacket.h>
#include <RunningCentral.h>
#include <RunningDepositService.h>
#include <TProfXReceiver.h>
#include <TestSupport.h>
#include <TfrmAutoProduct.h>
#include <TfrmAutomotive.h>
#include <Trace.h>

#include <TfrmTransact.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmNewItem.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <map>
#include <memory>
#include <string>

using central::testing::RunningCentral;
using central::testing::RunningDepositService;
using framework::TPDialog;
using framework::testing::clickKey;
using protocol::testing::HoldingProxy;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;
using terminal::testing::sql;
namespace partners = projects::partners;

class PartnersWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tillAmountIsBookedOnceOnTheNextCard();
    void tillAmountNeverReachesAStranger();
    void depositSyncBeforeLookupAndDeductionBeforeSubtract();
    void plateFetchFillsTheVehiclePanel();
    void scannedProductIsBooked();
    void kolibriAsksTheMobileAndGatesRedeeming();

private:
    // The station of `project`, its settings file with `settingsExtra`, its deployment file with
    // `deploymentExtra`.
    void start(const std::string &project, const std::string &settingsExtra = {},
               const std::string &deploymentExtra = {}, const std::string &terminal = {});
    void readCard(const QString &text);
    // A card presented as the till's customer does: no Escape first (Escape cancels).
    void presentCard(const QString &text) { terminal::testing::typeCard(*m_window, text); }
    long long balance(long long card) const
    {
        return std::stoll(sql(*m_central, "SELECT balance FROM cards WHERE card_number = " + std::to_string(card)));
    }
    void sendFromTill(const std::string &bytes, const char *from = "127.0.0.1");
    // Runs the event loop until `done` or two seconds without it.
    template <typename Done>
    void waitFor(Done done)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    int bookings() const { return m_relay->forwardedContaining("Transact"); }
    bool shown(const char *name) const { return framework::testing::shownNamed(m_window.get(), name); }
    QString text(const char *name) const { return framework::testing::textOfNamed(m_window.get(), name); }
    template <typename W>
    W *inPanel(const char *panel, const char *name) const
    {
        auto *p = m_window->findChild<QWidget *>(QString::fromLatin1(panel));
        return p ? p->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<HoldingProxy> m_relay;
    std::unique_ptr<RunningDepositService> m_deposit;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
};

void PartnersWindowTest::init()
{
    m_central = std::make_unique<RunningCentral>();
    m_relay = std::make_unique<HoldingProxy>(m_central->port());
    m_deposit = std::make_unique<RunningDepositService>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_clock = std::make_shared<ManualClock>(QDateTime(QDate::currentDate(), QTime(11, 0)));
    protocol::configureTrace({}, false);
    TPDialog::clearNextAnswers();
}

void PartnersWindowTest::cleanup()
{
    terminal::testing::closeShopTerminal(m_window);
    m_relay.reset();
    m_deposit.reset();
    m_central.reset();
    m_folder.reset();
}

void PartnersWindowTest::start(const std::string &project, const std::string &settingsExtra,
                               const std::string &deploymentExtra, const std::string &terminalCode)
{
    // The demo stations of the seeded service.
    const std::map<std::string, std::string> stations{
        {"220100", "SHOP00001"}, {"900405", "SHOP00405"}, {"220110", "GARAGE001"}, {"130128", "PISTON001"}, {"131016", "DEPOSIT01"}};
    const std::string terminal = terminalCode.empty() ? stations.at(project) : terminalCode;
    m_folder->writeSettings("ProjectCode=" + project + "\r\nTerminalCode=" + terminal + "\r\nprinter="
                            + (m_folder->root() + QStringLiteral("/receipt.pdf")).toStdString() + "\r\n"
                            + settingsExtra);
    std::string deployment = m_central->deploymentText();
    deployment.replace(deployment.find(m_central->host()), m_central->host().size(), m_relay->host());
    protocol::testing::writeDeploymentFile(
        terminal::ProgramFolder(m_folder->root()).deploymentFile().toStdString(), deployment + deploymentExtra);
    m_window = terminal::testing::startShopTerminal(m_folder->root(), m_clock);
}

void PartnersWindowTest::readCard(const QString &text)
{
    clickKey(m_window.get(), Qt::Key_Escape);
    terminal::testing::typeCard(*m_window, text);
}

void PartnersWindowTest::sendFromTill(const std::string &bytes, const char *from)
{
    auto *receiver = m_window->findChild<partners::TProfXReceiver *>(QStringLiteral("ProfXReceiver"));
    QVERIFY(receiver);
    QUdpSocket till;
    QVERIFY(till.bind(QHostAddress(QString::fromLatin1(from)), 0));
    till.writeDatagram(bytes.data(), qint64(bytes.size()), QHostAddress(QHostAddress::LocalHost), receiver->localPort());
}

void PartnersWindowTest::tillAmountIsBookedOnceOnTheNextCard()
{
    start("220100", "[External]\r\nProfX=1\r\n", "[ProfX]\nPort=0\n");
    auto *receiver = m_window->findChild<partners::TProfXReceiver *>(QStringLiteral("ProfXReceiver"));
    QVERIFY(receiver);
    QVERIFY(shown("pnlLoading"));
    QCOMPARE(text("lblLoading"), QStringLiteral("Waiting for card scan"));

    // Malformed, and from a sender that is not the till: dropped, nothing pending.
    std::string corrupt = partners::makeProfXPacket(partners::ProfXType::Add, 12345);
    corrupt[12] = char(corrupt[12] ^ 0x04);
    sendFromTill(corrupt);
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 12345) + '\x03');
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 12345), "127.0.0.2");
    waitFor([&] { return receiver->dropped() == 3; });
    QCOMPARE(receiver->dropped(), 3);
    QVERIFY(!receiver->hasPending());

    // The amount waits for the card, then is booked with it, once (whole-number entry: points).
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 12345));
    waitFor([&] { return receiver->hasPending(); });
    QCOMPARE(text("lblStatus"), QStringLiteral("Received amount: 12345, waiting for scanning barcode"));
    QVERIFY(shown("pnlLoading"));
    QCOMPARE(bookings(), 0);
    presentCard(QStringLiteral("2201000001"));
    QCOMPARE(bookings(), 1);
    QVERIFY(!receiver->hasPending());
    QVERIFY(!shown("pnlLoading"));
    QCOMPARE(balance(100001), 1250LL + 12345);

    // A burst with the same card still on screen books nothing more; one amount is left over for
    // the next card, and booked once with it.
    QUdpSocket till;
    QVERIFY(till.bind(QHostAddress(QHostAddress::LocalHost), 0));
    for (int i = 1; i <= 10000; ++i) {
        const std::string p = partners::makeProfXPacket(partners::ProfXType::Add, 100 + i % 7);
        till.writeDatagram(p.data(), qint64(p.size()), QHostAddress(QHostAddress::LocalHost), receiver->localPort());
        if (i % 500 == 0)
            QCoreApplication::processEvents();
    }
    waitFor([] { return false; });
    QCOMPARE(bookings(), 1);
    QVERIFY(receiver->hasPending());
    const int leftOver = receiver->pending()->amount;
    presentCard(QStringLiteral("2201000004"));
    QCOMPARE(bookings(), 2);
    QVERIFY(!receiver->hasPending());
    QCOMPARE(balance(100004), 75LL + leftOver);

    // Card first, amount later: booked at once on the card on screen.
    clickKey(m_window.get(), Qt::Key_Escape);
    presentCard(QStringLiteral("2201000002"));
    QCOMPARE(bookings(), 2);
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 250));
    waitFor([&] { return bookings() == 3; });
    QCOMPARE(bookings(), 3);
    QCOMPARE(balance(100002), 40LL + 250);
}

// A till amount is booked on its own customer or on no one: it expires, Escape and a wake-up
// drop it, an amount above the maximum is refused, and what the amount checks refuse is not
// booked. A station with cents entry shows the amount as money.
void PartnersWindowTest::tillAmountNeverReachesAStranger()
{
    terminal::testing::copyDemoShop(*m_central, "220150", {{"inputtype", "1"}}, "100001,100004");
    start("220150", "[External]\r\nProfX=1\r\n", "[ProfX]\nPort=0\nMaxAmount=50000\nWaitSeconds=60\n", "SHOP20150");
    auto *receiver = m_window->findChild<partners::TProfXReceiver *>(QStringLiteral("ProfXReceiver"));
    QVERIFY(receiver);

    // No card within the wait: the amount expires, the next customer's card books nothing.
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 500));
    waitFor([&] { return receiver->hasPending(); });
    QCOMPARE(text("lblStatus"), QStringLiteral("Received amount: \u20ac 5,00, waiting for scanning barcode"));
    framework::testing::expire(receiver->findChild<QTimer *>(QStringLiteral("tmrPendingAmount")));
    QVERIFY(!receiver->hasPending());
    QCOMPARE(text("lblStatus"), QStringLiteral("Till amount expired: \u20ac 5,00, no card scanned"));
    presentCard(QStringLiteral("2201000001"));
    QVERIFY(shown("pnlCustomer"));
    QCOMPARE(bookings(), 0);

    // Escape cancels a waiting amount; so does a wake-up from the till.
    clickKey(m_window.get(), Qt::Key_Escape);
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 600));
    waitFor([&] { return receiver->hasPending(); });
    clickKey(m_window.get(), Qt::Key_Escape);
    QVERIFY(!receiver->hasPending());
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 700));
    waitFor([&] { return receiver->hasPending(); });
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::WakeUp, 0));
    waitFor([&] { return !receiver->hasPending(); });
    QVERIFY(!receiver->hasPending());
    presentCard(QStringLiteral("2201000001"));
    QCOMPARE(bookings(), 0);

    // Above the maximum: refused and said so, nothing waits.
    clickKey(m_window.get(), Qt::Key_Escape);
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 99999999));
    waitFor([&] { return receiver->refused() == 1; });
    QVERIFY(!receiver->hasPending());
    QCOMPARE(text("lblStatus"), QStringLiteral("Till amount refused: \u20ac 999.999,99 is above the maximum"));

    // The amount checks refuse more than the balance: nothing is booked.
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Subtract, 5000));
    waitFor([&] { return receiver->hasPending(); });
    presentCard(QStringLiteral("2201000004"));
    QVERIFY(!receiver->hasPending());
    QCOMPARE(text("lblStatus"), QStringLiteral("Insufficient balance"));
    QCOMPARE(bookings(), 0);
    QCOMPARE(balance(100004), 75LL);

    // In time, on its card: € 19,99 in cents entry earns 19 points.
    clickKey(m_window.get(), Qt::Key_Escape);
    sendFromTill(partners::makeProfXPacket(partners::ProfXType::Add, 1999));
    waitFor([&] { return receiver->hasPending(); });
    presentCard(QStringLiteral("2201000001"));
    QCOMPARE(bookings(), 1);
    QCOMPARE(balance(100001), 1250LL + 19);
}

void PartnersWindowTest::depositSyncBeforeLookupAndDeductionBeforeSubtract()
{
    start("131016", {}, m_deposit->deploymentSection());
    // The deposit machine's code of 20 characters as a card code (the lookup of a code).
    clickKey(m_window.get(), Qt::Key_Escape);
    m_window->cardLookup()->LookupCard("131016", "000000", "90131016001131001077");
    QCOMPARE(text("lblStatus"), QStringLiteral("Tomra sync succes"));
    QCOMPARE(m_deposit->requests(), 1);
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 131001);
    QVERIFY(shown("pnlCustomer"));

    // Redeeming: the deposit machine deducts first, then the loyalty service books.
    auto *form = m_window->transactionForm();
    QVERIFY(form && form->isVisible());
    form->btnSubtractClick();
    for (const int digit : {1, 5, 0})
        form->btnNbrsClick(digit);
    form->ConfirmAmount();
    form->CommitBooking();
    QCOMPARE(m_deposit->points("0131016001131001"), 250);
    QCOMPARE(bookings(), 1);

    // More than the machine holds: its refusal on the panel, nothing booked at the loyalty service.
    clickKey(m_window.get(), Qt::Key_Escape);
    // The same code as a hand lookup brings it: as the card number.
    m_window->cardLookup()->LookupCard("131016", "90131016001131001077", "0000000000");
    form->btnSubtractClick();
    for (const int digit : {3, 0, 0})
        form->btnNbrsClick(digit);
    form->ConfirmAmount();
    form->CommitBooking();
    QCOMPARE(m_deposit->requests(), 4);
    QCOMPARE(m_deposit->points("0131016001131001"), 250);
    QCOMPARE(bookings(), 1);
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("lblStatus"))->text().startsWith(QStringLiteral("error")));
    QCOMPARE(balance(131001), 150LL);

    // A lookup again by the card number (after a save or a link) and a card's own code are no
    // deposit codes: no synchronisation.
    m_window->cardLookup()->LookupCard("131016", "131001", "0000000000");
    m_window->cardLookup()->LookupCard("131016", "000000", "1310160002");
    QCOMPARE(m_deposit->requests(), 4);
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 131002);
    // The deposit code belongs to 131001: another card deducts nothing from it, and books nothing.
    form->btnSubtractClick();
    form->btnNbrsClick(5);
    form->ConfirmAmount();
    form->CommitBooking();
    QCOMPARE(m_deposit->requests(), 4);
    QCOMPARE(m_deposit->points("0131016001131001"), 250);
    QCOMPARE(bookings(), 1);

    // Deducted, then the loyalty service refuses: the staff read that the points are gone.
    clickKey(m_window.get(), Qt::Key_Escape);
    m_window->cardLookup()->LookupCard("131016", "000000", "90131016001131001077");
    sql(*m_central, "UPDATE cards SET blacklisted = 1 WHERE card_number = 131001");
    form->btnSubtractClick();
    for (const int digit : {5, 0})
        form->btnNbrsClick(digit);
    QVERIFY(form->ConfirmAmount());
    form->CommitBooking();
    QCOMPARE(m_deposit->points("0131016001131001"), 200);
    QCOMPARE(bookings(), 2);
    QCOMPARE(balance(131001), 150LL);
    QVERIFY(text("lblStatus").endsWith(QStringLiteral("The deposit points were deducted, but the booking was not made.")));
}

void PartnersWindowTest::plateFetchFillsTheVehiclePanel()
{
    // The garage's customer has the plate as staff type it; the request carries "AB12CD".
    start("220110");
    readCard(QStringLiteral("2201100001"));
    auto *button = m_window->findChild<QPushButton *>(QStringLiteral("btnAutomotive"));
    QVERIFY(button && button->isVisible());
    QVERIFY(!shown("pnlAutomotive"));

    framework::testing::whenShown<partners::TfrmAutomotive>([](partners::TfrmAutomotive *dialog) {
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblQuery"))->text(),
                 QStringLiteral("Kenteken AB-12-CD wordt bevraagd..."));
        framework::testing::expire(dialog->findChild<QTimer *>(QStringLiteral("tmrQuery")));
    });
    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(shown("pnlAutomotive"));
    QVERIFY(!button->isVisible());
    QCOMPARE(text("lblUitvoering"), QStringLiteral("1.6 Comfort"));
    QCOMPARE(text("lblCarType"), QStringLiteral("Handgeschakeld, Blauw"));
    QCOMPARE(text("lblCarDates"), QStringLiteral("2018  APK: 01-03-2027"));
    QCOMPARE(text("lblCarPrice"), QStringLiteral("Cons. prijs incl. opties: 24500"));
    QCOMPARE(text("lblCO2"), QStringLiteral("CO2 uitstoot: 118"));
    QCOMPARE(text("edtExtra2"), QStringLiteral("01-03-2027"));
    QCOMPARE(text("edtExtra8"), QStringLiteral("2018"));
    QCOMPARE(m_relay->forwardedContaining("Automotive"), 1);
}

void PartnersWindowTest::scannedProductIsBooked()
{
    start("130128");
    readCard(QStringLiteral("1301280001"));
    QVERIFY(shown("pnlScanProduct"));
    QVERIFY(!m_window->transactionForm()->isVisible());
    const std::string balanceBefore = sql(*m_central, "SELECT balance FROM cards WHERE card_number = 130001");

    auto *add = inPanel<QPushButton>("pnlScanProduct", "btnAdd");
    QTest::mouseClick(add, Qt::LeftButton);
    auto *field = inPanel<QLineEdit>("pnlScanProduct", "edtScanProduct");
    QVERIFY(field->isVisible());
    QCOMPARE(inPanel<QLabel>("pnlScanProduct", "lblMethod")->text(), QStringLiteral("Bijboeken"));
    QStringList shownTexts;
    framework::testing::whenShown<partners::TfrmAutoProduct>([&shownTexts](partners::TfrmAutoProduct *dialog) {
        for (const char *name : {"lblMethod", "lblName", "lblPrice", "lblVat", "lblRewardCaption", "lblReward", "lblToPay"})
            shownTexts << dialog->findChild<QLabel *>(QString::fromLatin1(name))->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    // Nine digits do nothing; the tenth asks the product service.
    QTest::keyClicks(field, QStringLiteral("100000000"));
    QCOMPARE(m_relay->forwardedContaining("ProductBarcode3"), 0);
    QTest::keyClicks(field, QStringLiteral("1"));

    QCOMPARE(m_relay->forwardedContaining("ProductBarcode3"), 1);
    QCOMPARE(shownTexts.size(), 7);
    QCOMPARE(shownTexts[0], QStringLiteral("Bijboeken"));
    QCOMPARE(shownTexts[1], QStringLiteral("Wasbeurt extra"));
    QCOMPARE(shownTexts[3], QStringLiteral("21 %"));
    QCOMPARE(shownTexts[4], QStringLiteral("Spaartegoed"));
    QCOMPARE(bookings(), 1);
    // The card is credited the product's reward (4 % of 15.00), not its price.
    QCOMPARE(std::stoll(sql(*m_central, "SELECT balance FROM cards WHERE card_number = 130001")),
             std::stoll(balanceBefore) + 400);
    QCOMPARE(sql(*m_central, "SELECT value FROM transactions ORDER BY id DESC LIMIT 1"), std::string("1500"));
    // The scan ends: field hidden, hint back.
    QVERIFY(!field->isVisible());
    QVERIFY(inPanel<QLabel>("pnlScanProduct", "lblScanInfo")->isVisible());

    // An unknown product: the message, nothing booked.
    TPDialog::setNextAnswer(framework::mrOk);
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("9999999999"));
    QCOMPARE(bookings(), 1);
}

void PartnersWindowTest::kolibriAsksTheMobileAndGatesRedeeming()
{
    terminal::testing::copyDemoShop(*m_central, "900405", {{"LanguageId", "0"}}, "100001");
    sql(*m_central, "UPDATE customers SET mobile = '' WHERE id = 1");
    start("900405");

    // A holder without a mobile number is asked for one, which is saved with the customer.
    framework::testing::whenShown<framework::TfrmNewItem>([](framework::TfrmNewItem *dialog) {
        QCOMPARE(dialog->caption(), QStringLiteral("Kolibri"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblName"))->text(),
                 QStringLiteral("Mobiel nummer invoeren a.u.b."));
        dialog->setText(QStringLiteral("0611223344"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(text("edtMobile"), QStringLiteral("0611223344"));
    QCOMPARE(sql(*m_central, "SELECT mobile FROM customers WHERE id = 1"), std::string("0611223344"));

    // Redeeming without a reference: the list of what is missing, nothing booked.
    auto *form = m_window->transactionForm();
    QVERIFY(form->isVisible());
    TPDialog::clearRecentRequests();
    TPDialog::setNextAnswer(framework::mrOk);
    form->btnSubtractClick();
    form->btnNbrsClick(5);
    form->ConfirmAmount();
    form->CommitBooking();
    QCOMPARE(bookings(), 0);
    const auto requests = TPDialog::recentRequests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.last().text, QStringLiteral("De volgende velden zijn verplicht bij verzilveren:\r\nReferentie"));

    // Cancelling the question resets the screen.
    sql(*m_central, "UPDATE customers SET mobile = '' WHERE id = 1");
    framework::testing::whenShown<framework::TfrmNewItem>([](framework::TfrmNewItem *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000001"));
    QVERIFY(!shown("pnlCustomer"));
}

QTEST_MAIN(PartnersWindowTest)
#include "tst_PartnersWindow.moc"
