// Camera mode on the main window against the seeded reference service, with the reader's side of
// the messenger inside the test: the reader started and told to start at the end of start-up,
// a decoded code looked up as if typed, the two-second lookup pause, hiding and showing with the
// work, "Kill camera..." and the reader brought back after it ended.
#include "DemoShopCopy.h"
#include "FakeReader.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <CameraReaderControl.h>
#include <RunningCentral.h>
#include <TestSupport.h>
#include <Trace.h>

#include <unistd.h>

#include <dialogs/TPDialog.h>

#include <QToolButton>
#include <QtTest>

#include <memory>

using central::testing::RunningCentral;
using messenger::testing::InProcessLauncher;
using protocol::testing::HoldingProxy;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

class CameraReaderWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void aDecodedCodeIsLookedUpOnceWithinThePause();
    void killedOrEndedReadersComeBack();
    void aReaderThatCannotStartSaysSo();

private:
    void start(bool launchable = true);
    QStringList commands() const { return m_launcher->reader ? m_launcher->reader->commands : QStringList(); }
    void send(const QString &text) { m_launcher->reader->messager.reply(text); }
    int lookups() const { return m_relay->forwardedContaining("/Card/Card4.dll/"); }
    QString text(const char *name) const { return framework::testing::textOfNamed(m_window.get(), name); }

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<HoldingProxy> m_relay;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::unique_ptr<TfrmMain> m_window;
    InProcessLauncher *m_launcher = nullptr; // owned by the window's camera controller
    QString m_readerName;
};

void CameraReaderWindowTest::init()
{
    m_central = std::make_unique<RunningCentral>();
    m_relay = std::make_unique<HoldingProxy>(m_central->port());
    m_folder = std::make_unique<ProgramFolderFixture>();
    protocol::configureTrace({}, false);
    framework::TPDialog::clearNextAnswers();
    static int count = 0;
    m_readerName = QStringLiteral("camtest-%1-%2").arg(getpid()).arg(++count);
}

void CameraReaderWindowTest::cleanup()
{
    terminal::testing::closeShopTerminal(m_window);
    m_relay.reset();
    m_central.reset();
    m_folder.reset();
}

void CameraReaderWindowTest::start(bool launchable)
{
    const QString name = m_readerName;
    m_window = terminal::testing::startStation(
        *m_folder, *m_central, m_relay.get(), "220100", "SHOP00001",
        std::make_shared<ManualClock>(QDateTime::currentDateTime()), "[Input]\r\nCamScanner=1\r\n",
        [this, name, launchable](terminal::MainWindowEnvironment &env) {
            env.cameraReaderName = name;
            env.readerLauncher = [this, name, launchable] {
                auto launcher = std::make_unique<InProcessLauncher>(name);
                if (!launchable)
                    launcher->reportedPid = 0; // the program file is missing
                m_launcher = launcher.get();
                return std::unique_ptr<messenger::ReaderLauncher>(std::move(launcher));
            };
        });
    // Told to start until it answers.
    if (launchable)
        QTRY_VERIFY(commands().contains(QStringLiteral("strtCam")));
}

void CameraReaderWindowTest::aDecodedCodeIsLookedUpOnceWithinThePause()
{
    start();
    auto *kill = m_window->findChild<QToolButton *>(QStringLiteral("btnKillCam"));
    QVERIFY(kill && kill->isVisible());
    auto *glyph = m_window->findChild<QWidget *>(QStringLiteral("imgGlyph"));
    QCOMPARE(kill->x(), glyph && glyph->isVisible() ? glyph->geometry().right() + 4 : 4);
    QCOMPARE(kill->text(), QStringLiteral("Kill camera..."));
    QVERIFY(!framework::testing::shownNamed(m_window.get(), "btnReader"));
    // The title follows the button, whole: the button on the left is none of the bar's own.
    QCOMPARE(text("lblTitle"), QStringLiteral("Demo Shop"));
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("lblTitle"))->x() > kill->geometry().right());

    // The reader's text is the key buffer, carried out at once: the card's customer shows and the
    // reader hides for the work.
    send(QStringLiteral("2201000001"));
    QTRY_COMPARE(text("lblWelcome"), QStringLiteral("Jan de Vries"));
    QCOMPARE(lookups(), 1);
    QTRY_VERIFY(commands().contains(QStringLiteral("hideCam")));

    // The same code held up again 1.1 s later is dropped.
    send(QStringLiteral("2201000001"));
    QTest::qWait(300);
    QCOMPARE(lookups(), 1);

    // After the pause the card on screen is still not looked up again (it would wipe what is
    // typed for it); another card is.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->cameraReader()->lookupPaused(), 3000);
    send(QStringLiteral("2201000001"));
    send(QStringLiteral("2201000006"));
    QTRY_COMPARE(lookups(), 2);
    QTRY_COMPARE(text("lblWelcome"), QStringLiteral("Kees Smit"));

    // Cancel hides the reader; the reset button shows it again.
    m_launcher->reader->commands.clear();
    framework::testing::clickKey(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(commands().contains(QStringLiteral("hideCam")));
}

void CameraReaderWindowTest::killedOrEndedReadersComeBack()
{
    start();
    int everyReaderEnded = 0;
    m_window->cameraReader()->setEndEveryReader([&everyReaderEnded] { ++everyReaderEnded; });
    QTest::mouseClick(m_window->findChild<QToolButton *>(QStringLiteral("btnKillCam")), Qt::LeftButton);
    QCOMPARE(everyReaderEnded, 1);
    QVERIFY(!m_launcher->reader);
    QCOMPARE(m_launcher->launches, 1);

    // The next show (the window arriving at the top after a card) starts it anew.
    m_window->cameraReader()->show();
    QCOMPARE(m_launcher->launches, 2);
    QTRY_VERIFY(commands().contains(QStringLiteral("strtCam")));

    // A reader that ends by itself comes back while the window is up without a customer.
    m_launcher->crash();
    QTRY_COMPARE(m_launcher->launches, 3);
}

void CameraReaderWindowTest::aReaderThatCannotStartSaysSo()
{
    start(false);
    QCOMPARE(text("lblStatus"), QStringLiteral("The camera reader could not be started"));
    QTest::qWait(250); // no retries meanwhile
    QCOMPARE(m_launcher->launches, 1);
    m_launcher->reportedPid = getpid();
    m_window->cameraReader()->show(); // the next show tries again
    QCOMPARE(m_launcher->launches, 2);
    QTRY_VERIFY(commands().contains(QStringLiteral("strtCam")));
}

QTEST_MAIN(CameraReaderWindowTest)
#include "tst_CameraReader.moc"
