// The project rules on the main window against the seeded reference service: the greeting
// panel in place of the personal data, and casino visits that earn the day part's points once.
// The relay in front of the service counts the bookings.
// Stations of these projects are copies of the demo shop made in the service's database.
#include "DemoShopCopy.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <RunningCentral.h>
#include <TestSupport.h>
#include <Trace.h>

#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>

using central::testing::RunningCentral;
using framework::TPDialog;
using framework::testing::clickKey;
using protocol::testing::HoldingProxy;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

class ProjectRulesWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void greetingTakesThePlaceOfThePersonalData();
    void casinoVisitEarnsPointsOncePerDayPart();
    void casinoVisitIsEarnedOnlyByABooking();

private:
    void start(const std::string &project);
    void readCard(const QString &text);
    bool shown(const char *name) const { return framework::testing::shownNamed(m_window.get(), name); }
    QString text(const char *name) const { return framework::testing::textOfNamed(m_window.get(), name); }
    QTimer *timer(const char *name) const { return m_window->findChild<QTimer *>(QString::fromLatin1(name)); }
    int dialogSounds() const { return int(m_sounds.waves.count(QStringLiteral("DIALOG"))); }

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<HoldingProxy> m_relay;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
    framework::RecordingSoundOutput m_sounds;
};

void ProjectRulesWindowTest::init()
{
    m_central = std::make_unique<RunningCentral>();
    m_relay = std::make_unique<HoldingProxy>(m_central->port());
    m_folder = std::make_unique<ProgramFolderFixture>();
    // Today 16:00, in the third day part; the demo cards' last visit was three days ago.
    m_clock = std::make_shared<ManualClock>(QDateTime(QDate::currentDate(), QTime(16, 0)));
    protocol::configureTrace({}, false);
    TPDialog::clearNextAnswers();
    framework::sounds::setOutput(&m_sounds);
}

void ProjectRulesWindowTest::cleanup()
{
    terminal::testing::closeShopTerminal(m_window);
    m_relay.reset();
    m_central.reset();
    m_folder.reset();
}

void ProjectRulesWindowTest::start(const std::string &project)
{
    m_window = terminal::testing::startStation(*m_folder, *m_central, m_relay.get(), project,
                                               "SHOP" + project.substr(1), m_clock);
}

void ProjectRulesWindowTest::readCard(const QString &text)
{
    clickKey(m_window.get(), Qt::Key_Escape);
    terminal::testing::typeCard(*m_window, text);
}

void ProjectRulesWindowTest::greetingTakesThePlaceOfThePersonalData()
{
    terminal::testing::copyDemoShop(*m_central, "220120", {{"LanguageId", "0"}, {"hidenawdata", "1"}}, "100001");
    start("220120");
    readCard(QStringLiteral("2201000001"));

    QVERIFY(shown("pnlCasino"));
    QVERIFY(!shown("pnlCustomer"));
    QCOMPARE(text("lblCasino1"), QStringLiteral("Hallo meneer de Vries"));
    QCOMPARE(text("lblCasino2"), QStringLiteral("Uw saldo is 1250 punten"));
    QCOMPARE(text("lblCasino3"), QStringLiteral("Pasnummer 100001"));
    QVERIFY(!shown("lblRewardedAlready"));
    // Beside the transaction form, which stays open for the booking.
    auto *form = m_window->findChild<QWidget *>(QStringLiteral("frmTransact"));
    QVERIFY(form->isVisible());
    auto *panel = m_window->findChild<QWidget *>(QStringLiteral("pnlCasino"));
    QCOMPARE(panel->geometry(), QRect(form->x() - 410, form->y() + 77, 400, 150));
}

void ProjectRulesWindowTest::casinoVisitEarnsPointsOncePerDayPart()
{
    terminal::testing::copyDemoShop(*m_central, "021119", {{"LanguageId", "0"}, {"hidenawdata", "1"}}, "100001");
    start("021119");

    m_sounds.clear();
    readCard(QStringLiteral("2201000001"));

    // One booking of the day part's point, answered "booked|new balance"; the greeting shows
    // the credit, centred.
    QCOMPARE(m_relay->forwardedContaining("Transact"), 1);
    QCOMPARE(terminal::testing::sql(*m_central, "SELECT balance FROM cards WHERE card_number = 100001"),
             std::string("1251"));
    QVERIFY(shown("pnlCasino"));
    QVERIFY(!shown("pnlCustomer"));
    QCOMPARE(text("lblCasino1"), QStringLiteral("Hallo meneer de Vries"));
    QCOMPARE(text("lblCasino2"), QStringLiteral("Uw saldo is 1251 punten of contant \u20ac 625,00"));
    QVERIFY(!shown("lblCasino3"));
    QCOMPARE(text("lblRewardedAlready"), QStringLiteral("Bijgeschreven: 1"));
    QVERIFY(text("lblLevel").startsWith(QStringLiteral("Level: ")));
    auto *panel = m_window->findChild<QWidget *>(QStringLiteral("pnlCasino"));
    QVERIFY(qAbs(panel->geometry().center().x() - panel->parentWidget()->rect().center().x()) <= 1);
    // The booking's own finish does not run the rules once more (that would call it a repeat).
    QVERIFY(text("lblStatus") != QStringLiteral("Er zijn al punten bijgeschreven in het huidige dagdeel"));
    QCOMPARE(dialogSounds(), 0);
    QVERIFY(timer("tmrTimeoutSlideDown")->isActive());
    QCOMPARE(timer("tmrTimeoutSlideDown")->interval(), 8000);

    // The same card again, later in another day part: nothing more is booked.
    m_clock->setNow(QDateTime(QDate::currentDate(), QTime(21, 0)));
    m_sounds.clear();
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(m_relay->forwardedContaining("Transact"), 1);
    QCOMPARE(text("lblStatus"), QStringLiteral("Er zijn al punten bijgeschreven in het huidige dagdeel"));
    QCOMPARE(text("lblRewardedAlready"), QStringLiteral("Er zijn al punten bijgeschreven in het huidige dagdeel"));
    QVERIFY(text("lblCasino2").contains(QStringLiteral(" of contant \u20ac ")));
    QCOMPARE(text("lblCasino3"), QStringLiteral("Pasnummer 100001"));
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("frmTransact"))->isVisible());
    QCOMPARE(dialogSounds(), 2);
    QCOMPARE(timer("tmrTimeoutSlideDown")->interval(), 8000);
}

// A visit is marked rewarded only once its booking succeeded; the night's day part books nothing.
void ProjectRulesWindowTest::casinoVisitIsEarnedOnlyByABooking()
{
    terminal::testing::copyDemoShop(*m_central, "021119", {{"LanguageId", "0"}, {"hidenawdata", "1"}}, "100001");
    start("021119");
    const auto balance = [this] {
        return terminal::testing::sql(*m_central, "SELECT balance FROM cards WHERE card_number = 100001");
    };

    // 01:00: the day part brings no points. No booking, no "Ongeldige invoer", no credit line.
    m_clock->setNow(QDateTime(QDate::currentDate(), QTime(1, 0)));
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(m_relay->forwardedContaining("Transact"), 0);
    QVERIFY(text("lblStatus") != QStringLiteral("Ongeldige invoer"));
    QVERIFY(!text("lblRewardedAlready").startsWith(QStringLiteral("Bijgeschreven")));

    // 16:00, the service refuses the visit's booking (its daily limit): nothing credited or shown.
    m_clock->setNow(QDateTime(QDate::currentDate(), QTime(16, 0)));
    terminal::testing::sql(*m_central, "UPDATE projects SET max_card_transactions_per_day = 1 WHERE code = '021119'");
    terminal::testing::sql(*m_central,
                           "INSERT INTO transactions (card_number, project, terminal, direction, value, booked, "
                           "balance_before, balance_after, booked_at, request_token) VALUES (100001, '021119', "
                           "'SHOP21119', 1, 1, 1, 1250, 1250, '9999-12-31T00:00:00', 'seeded')");
    TPDialog::setNextAnswer(framework::mrOk);
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(m_relay->forwardedContaining("Transact"), 1);
    QCOMPARE(balance(), std::string("1250"));
    QVERIFY(!text("lblRewardedAlready").startsWith(QStringLiteral("Bijgeschreven")));

    // Presented again once the service takes it: the visit is earned now.
    terminal::testing::sql(*m_central, "UPDATE projects SET max_card_transactions_per_day = 0 WHERE code = '021119'");
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(m_relay->forwardedContaining("Transact"), 2);
    QCOMPARE(balance(), std::string("1251"));
    QCOMPARE(text("lblRewardedAlready"), QStringLiteral("Bijgeschreven: 1"));
}

QTEST_MAIN(ProjectRulesWindowTest)
#include "tst_ProjectRules.moc"
