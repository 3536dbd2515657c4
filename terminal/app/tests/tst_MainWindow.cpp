// The main window on the offscreen platform: start-up stages, slides, the time-out, keys, the
// service gesture, the card-data hook, the buttons that write the settings file and the end.
// Timers are fired by hand and time comes from a manual clock. Card lookups and bookings run
// against the seeded reference service, started up as a shop's terminal starts; its receipts are
// printed to a PDF file.
#include "FakeKeyboardHook.h"
#include "ModalDriver.h"
#include "OnScreenKeyboard.h"
#include "ReceiptHandOverAdapter.h"
#include "SettingsTestSupport.h"
#include "TfrmMain.h"
#include "TfrmTimeout.h"
#include "UiTestSupport.h"

#include <ExitCodes.h>
#include <BarcodeHelper.h>
#include <ScanDispatch.h>
#include <TfrmScanner.h>
#include <DefaultPrinter.h>
#include <DeploymentConfig.h>
#include <ReplyList.h>
#include <RunningCentral.h>
#include <Store.h>
#include <TestSupport.h>
#include <TfrmSearchCustomer.h>
#include <TfrmSettings.h>
#include <TfrmThermalPrinter.h>
#include <TfrmTicket.h>
#include <TfrmTransact.h>
#include <RecordedBookings.h>
#include <Trace.h>
#include <Translations.h>

#include <dialogs/TPDialog.h>
#include <dialogs/TfrmDialog.h>
#include <fade/TPFade.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>
#include <frame/TPFooterbar.h>
#include <frame/TPWindowBar.h>
#include <sounds/Sounds.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

using central::testing::RunningCentral;
using framework::TPDialog;
using framework::testing::clickKey;
using framework::testing::expire;
using framework::testing::whenShown;
using devices::receipt_testing::FakeCatalog;
using devices::receipt_testing::pdfText;
using terminal::MainWindowEnvironment;
using terminal::StartupOutcome;
using terminal::TerminalSettings;
using terminal::FormMode;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::mainloop::SlideMachine;
using terminal::testing::ProgramFolderFixture;

namespace {

constexpr char kStationFile[] = "; station\r\nProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=1\r\n"
                                "[Debug]\r\nDebug=1\r\n[Display]\r\nStayOnTop=0\r\n";

// The print system's commands as the window runs them, none of them started.
class RecordingCommands final : public devices::CommandRunner {
public:
    int run(const devices::ProcessCommand &command) override
    {
        commands.append(command);
        return 0;
    }
    QList<devices::ProcessCommand> commands;
};

// A label draws its text as it stands when it takes the room of its characters: drawn as markup,
// "<b>x</b>" takes the room of one bold "x".
bool drawnAsItStands(const QLabel *label)
{
    return label->sizeHint().width() > QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("<b>"));
}

TerminalSettings demoSettings()
{
    TerminalSettings s;
    s.ProjectCode = "220100";
    s.TerminalCode = "SHOP00001";
    s.LanguageId = 1;
    s.title = QStringLiteral("Stampwise");
    s.cardreadertype = 2; // barcode mode
    s.version = 1;
    s.SW_Login = false;
    return s;
}

using central::testing::recordedBookings;

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startupRunsBothStagesAndTraces();
    void settingsDialogAtStartupWhenAReceiptPrinterIsConfigured();
    void noConnectionShowsTheMessageAndEndsWithAnError();
    void imageButtonOnlyForSixtyFiveProjects();
    void slidesDownOutOfViewAndUpAgain();
    void projectsThatNeverSlideDownResetInPlace();
    void aSaveInProgressHoldsTheSlideDown();
    void wakeAndSecondInstanceBringTheWindowUp();
    void minimiseWhileShownCancels();
    void countdownWithADrivenClock();
    void noCountdownInChipCardMode();
    void resetClearsWhatItOwns();
    void escapeCancels();
    void enterIsSwallowedOutsideTheNotes();
    void phoneFieldsTakeDigitsOnly();
    void ctrlSPressesTheSaveButtonWhenReady();
    void cardDataAfterEnterOrAGap();
    void keyboardHookReadsCardsTypedAnywhere();
    void hookThatCannotStartLeavesTheWindowsOwnInput();
    void singleInstanceGuardOffIsOnTheStatusLine();
    void scanCardDialogPausesTheHook();
    void voucherCodesGoToVoucherHandling();
    void switchButtonChangesBetweenKeyboardAndChipMode();
    void serviceGestureShowsTheLookupFields();
    void longTitleEndsInDots();
    void timeoutDialogWritesTheSetting();
    void soundButtonWritesAndChangesTheHint();
    void unwritableSettingsFileShowsAMessageAndRunsOn();
    void keyboardPanelShowsHidesAndIsWrittenAtTheEnd();
    void imageButtonReplacesTheLogoFiles();
    void exitAsksByLanguage();
    void statusLineColoursAndLoadingPanel();

    // Card lookups against the reference service.
    void cardsReadAtTheTerminal();
    void newCustomerCardOpensTheRegistration();
    void masterCardAsksForTheCustomersCard();
    void barcodeOfAnotherProjectIsRefusedWithoutACall();
    void handLookupThroughTheServiceGesture();
    void noConnectionWhenTheServiceIsDown();
    void resetAndCancelClearTheCard();
    void panelsSitCleanlyOnCommonScreens();
    void footerAndCaptionsFollowTheProject();

    // The customer panel's fields at the keyboard.
    void tabLeavesThePhoneFields();
    void keyboardReturnsToTheLastFocusedCustomerField();

    // Bookings on the transaction form against the reference service.
    void bookingShowsTheNewBalanceAndPrintsTheReceipt();
    void keysOfTheAmountModeAndARefusal();
    void bookingNotMadeWhileTheServiceIsStopped();
    void receiptCarriesTheHoldersName();
    void bookingWithoutReplyShowsUntilChecked();
    void unwritableJournalWarnsOnceAndBookingsGoOn();

    // Transactions: the booking block, a card scanned under the commit button, the form's header
    // and conversion button for gift and special cards.
    void loyaltyCardBooksNoGiftCardType();
    void cardScannedUnderTheCommitButtonBooksNothing();
    void giftAndSpecialCardsHeadTheFormWithTheirBalance();

    // Settings, main loop, receipts and framework: the mends of their faults.
    void keyBMakesTheCardPrinterTheDefaultPrinter();
    void serviceTextsShowAsTheyStand();
    void error1025MinimisesBeforeTheEnd();
    void anonymousHolderPrintsAsNN();
    void unreadableSettingsFileIsLeftAsItWas();

    // Bookings whose outcome is unknown: the booking stays locked, the window is free at once.
    void unknownOutcomeFreesTheWindowAtOnce_data();
    void unknownOutcomeFreesTheWindowAtOnce();

private:
    // Creates, shows and starts the window with the given settings; both start-up stages run.
    TfrmMain &start(TerminalSettings settings = demoSettings(), bool runBlend = true);
    QTimer *timer(const char *name) const { return m_window->findChild<QTimer *>(QString::fromLatin1(name)); }
    template <typename T>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    // Fires a repeating timer until it stops (at most `limit` times).
    static int runUntilStopped(QTimer *t, int limit = 200);
    QString trace() const { return QString::fromStdString(ProgramFolderFixture::readFile(m_folder->root() + QStringLiteral("/debug.txt"))); }
    // Starts the window as a shop's terminal starts: the real start-up against `central` (or a
    // peer in front of it at `serviceHost`), with receipts printed to receiptFile() and
    // `stationLines` added to the station's settings.
    TfrmMain &startAgainst(const RunningCentral &central, const std::string &stationLines = {},
                           const std::string &serviceHost = {});
    QString receiptFile() const { return m_folder->root() + QStringLiteral("/receipt.pdf"); }
    // What a wedge reader does: the card's text into the hidden input field, then Enter.
    void readCard(const QString &text);
    // The text of an edit field, label or list by objectName.
    QString fieldText(const char *name) const;
    bool shown(const char *name) const
    {
        auto *widget = child<QWidget>(name);
        return widget && widget->isVisible();
    }
    QColor statusColour() const { return child<QLabel>("lblStatus")->palette().color(QPalette::WindowText); }
    // Controls of the transaction form by objectName (some names are the main window's too).
    template <typename T = QWidget>
    T *form(const char *name) const
    {
        auto *found = m_window->transactionForm()->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s on the transaction form", name);
        return found;
    }
    void pressOnForm(std::initializer_list<const char *> names) const
    {
        for (const char *name : names)
            QTest::mouseClick(form<QPushButton>(name), Qt::LeftButton);
    }
    QString formText(const char *name) const
    {
        if (auto *edit = m_window->transactionForm()->findChild<QLineEdit *>(QString::fromLatin1(name)))
            return edit->text();
        return form<QLabel>(name)->text();
    }

    std::unique_ptr<RunningCentral> m_central;

    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
    QList<int> m_exitCodes;
    int m_cameraReaderEnds = 0;
    std::function<StartupOutcome()> m_startup;
    std::function<QString(QWidget *)> m_chooseLogo;
    framework::RecordingSoundOutput m_sounds;
    std::shared_ptr<FakeCatalog> m_printers;
    std::shared_ptr<RecordingCommands> m_printCommands;
    std::shared_ptr<devices::input::KeyboardHookDevice> m_hook;
    bool m_singleInstanceOff = false;
};

void MainWindowTest::initTestCase()
{
    m_central = std::make_unique<RunningCentral>();
}

void MainWindowTest::cleanupTestCase()
{
    m_central.reset();
}

void MainWindowTest::init()
{
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_folder->writeSettings(kStationFile);
    m_clock = std::make_shared<ManualClock>();
    m_exitCodes.clear();
    m_cameraReaderEnds = 0;
    m_startup = nullptr;
    m_chooseLogo = nullptr;
    m_printers = std::make_shared<FakeCatalog>(); // no printer installed
    m_printCommands = std::make_shared<RecordingCommands>();
    m_hook = std::make_shared<devices::input::testing::FakeKeyboardHook>();
    m_singleInstanceOff = false;
    protocol::configureTrace((m_folder->root() + QStringLiteral("/debug.txt")).toStdString(), true);
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
    m_sounds.clear();
    framework::sounds::setOutput(&m_sounds);
}

void MainWindowTest::cleanup()
{
    m_window.reset();
    framework::setMainWindow(nullptr);
    protocol::configureTrace({}, false);
    framework::sounds::setOutput(nullptr);
    framework::sounds::setEnabled(false);
    qunsetenv("STAMPWISE_DEVELOPMENT");
    m_folder.reset();
}

TfrmMain &MainWindowTest::start(TerminalSettings settings, bool runBlend)
{
    MainWindowEnvironment env(terminal::ProgramFolder(m_folder->root()));
    env.startup = m_startup ? m_startup : [settings] {
        StartupOutcome outcome;
        outcome.settings = settings;
        return outcome;
    };
    env.clock = m_clock;
    env.endProgram = [this](int code) { m_exitCodes.append(code); };
    env.endCameraReader = [this] { ++m_cameraReaderEnds; };
    env.chooseLogoFile = [this](QWidget *parent) { return m_chooseLogo ? m_chooseLogo(parent) : QString(); };
    env.printers = m_printers;
    env.printCommands = m_printCommands;
    env.keyboardHook = m_hook;
    env.singleInstanceOff = m_singleInstanceOff;
    m_window = std::make_unique<TfrmMain>(std::move(env));
    framework::setMainWindow(m_window.get());
    m_window->show();
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    expire(timer("tmrStart"));
    if (runBlend && timer("tmrBlend")->isActive())
        expire(timer("tmrBlend"));
    return *m_window;
}

TfrmMain &MainWindowTest::startAgainst(const RunningCentral &central, const std::string &stationLines,
                                       const std::string &serviceHost)
{
    m_folder->writeSettings(kStationFile + ("printer=" + receiptFile().toStdString() + "\r\n") + stationLines);
    std::string deployment = central.deploymentText();
    if (!serviceHost.empty())
        deployment.replace(deployment.find(central.host()), central.host().size(), serviceHost);
    const terminal::ProgramFolder folder(m_folder->root());
    protocol::testing::writeDeploymentFile(folder.deploymentFile().toStdString(), deployment);
    m_startup = [folder] { return terminal::runStartup(folder); };
    // The demo project prints receipts: the settings dialog asks at start-up.
    whenShown<terminal::TfrmSettings>([](terminal::TfrmSettings *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    TfrmMain &window = start();
    // The window is the active one again once the dialog has gone, as on the shop's screen.
    QApplication::setActiveWindow(&window);
    return window;
}

void MainWindowTest::readCard(const QString &text)
{
    // The staff cancel what shows; the window goes down and the hidden field waits for the card.
    clickKey(m_window.get(), Qt::Key_Escape);
    auto *input = child<QPlainTextEdit>("edtDummy");
    QCOMPARE(m_window->focusWidget(), input);
    m_sounds.clear();
    // The card comes after a pause of the reader: a period of keys before it has passed.
    if (timer("KeyInputTimer")->isActive())
        expire(timer("KeyInputTimer"));
    // No reader types codes shorter than a card number (they are dropped): those come as card
    // data, to show what the lookup does with them.
    if (text.size() < devices::input::kShortestCode) {
        Q_EMIT m_window->cardDataReceived(text);
        return;
    }
    QTest::keyClicks(input, text);
    clickKey(m_window.get(), Qt::Key_Return);
    expire(timer("KeyInputTimer"));
}

QString MainWindowTest::fieldText(const char *name) const
{
    const QString objectName = QString::fromLatin1(name);
    if (auto *edit = m_window->findChild<QLineEdit *>(objectName))
        return edit->text();
    if (auto *label = m_window->findChild<QLabel *>(objectName))
        return label->text();
    if (auto *combo = m_window->findChild<QComboBox *>(objectName))
        return combo->currentText();
    return QStringLiteral("<missing %1>").arg(objectName);
}

int MainWindowTest::runUntilStopped(QTimer *t, int limit)
{
    int ticks = 0;
    while (t->isActive() && ticks < limit) {
        QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
        ++ticks;
    }
    return ticks;
}

// ------------------------------------------------------------------ start-up

void MainWindowTest::startupRunsBothStagesAndTraces()
{
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    MainWindowEnvironment env(terminal::ProgramFolder(m_folder->root()));
    env.startup = [] {
        StartupOutcome outcome;
        outcome.settings = demoSettings();
        return outcome;
    };
    env.endCameraReader = [] {};
    TfrmMain window(std::move(env));
    // Created out of view: left 0, the screen's width, the work area's height, 2000 down.
    QCOMPARE(window.geometry(), QRect(area.left(), area.top() + 2000, area.width(), area.height()));
    QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
    QVERIFY(window.findChild<framework::TPWindowBar *>(QStringLiteral("mainbar")));
    QSignalSpy finished(&window, &TfrmMain::startupFinished);
    window.show();
    QVERIFY(window.findChild<QTimer *>(QStringLiteral("tmrStart"))->isActive());
    expire(window.findChild<QTimer *>(QStringLiteral("tmrStart")));
    QCOMPARE(window.y(), area.top());
    QCOMPARE(window.slideState(), SlideMachine::State::Shown);
    QVERIFY(window.findChild<QTimer *>(QStringLiteral("tmrBlend"))->isActive());
    QVERIFY(trace().contains(QStringLiteral("BlendTimer.Enabled := True")));
    QVERIFY(!trace().contains(QStringLiteral("TfrmSettings.Create")));
    QVERIFY(!trace().contains(QStringLiteral("BlendTimerTimer")));

    expire(window.findChild<QTimer *>(QStringLiteral("tmrBlend")));
    QVERIFY(trace().contains(QStringLiteral("BlendTimerTimer")));
    QCOMPARE(finished.count(), 1);
    QVERIFY(window.findChild<QTimer *>(QStringLiteral("tmrClock"))->isActive());
    QVERIFY(window.findChild<QToolButton *>(QStringLiteral("btnKeyboard"))->isVisibleTo(&window));
    // Barcode mode: the hidden input field waits for the card.
    QCOMPARE(window.focusWidget(), window.findChild<QPlainTextEdit *>(QStringLiteral("edtDummy")));
    // One monitor: no monitor button.
    QVERIFY(!window.findChild<QToolButton *>(QStringLiteral("btnMonitor"))->isVisibleTo(&window));
}

void MainWindowTest::settingsDialogAtStartupWhenAReceiptPrinterIsConfigured()
{
    TerminalSettings settings = demoSettings();
    settings.thermalprinter = true;
    bool shown = false;
    bool layoutShown = false;
    whenShown<terminal::TfrmSettings>([&shown, &layoutShown](terminal::TfrmSettings *dialog) {
        shown = true;
        // "Lay-out kassabon" opens the receipt layout editor; its Ok saves the layout.
        whenShown<devices::TfrmTicket>([&layoutShown](devices::TfrmTicket *ticket) {
            layoutShown = true;
            ticket->footer()->press(framework::FooterButton::Ok);
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnLayout")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    // No printer is installed: the receipt component says so, and the terminal runs on without receipts.
    TPDialog::setNextAnswer(framework::mrOk);
    TfrmMain &window = start(settings, false);
    QVERIFY(shown);
    QVERIFY(layoutShown);
    QVERIFY(m_folder->readSettings().find("[Receipt]") != std::string::npos);
    QVERIFY(window.receiptPrinterInUse());
    QVERIFY(window.receiptPrinter());
    QVERIFY(!window.printReceipts());
    const QList<framework::DialogRequest> requests = TPDialog::recentRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().text, devices::noPrinterMessage(1));
    QVERIFY(m_exitCodes.isEmpty());
    const QString traced = trace();
    const qsizetype dialog = traced.indexOf(QStringLiteral("TfrmSettings.Create"));
    const qsizetype printer = traced.indexOf(QStringLiteral("TfrmThermalPrinter.Create"));
    const qsizetype blend = traced.indexOf(QStringLiteral("BlendTimer.Enabled := True"));
    QVERIFY(dialog >= 0 && printer > dialog && blend > printer);
    // The dialog wrote its key and kept the rest.
    QVERIFY(m_folder->readSettings().find("PrintInvoice=1\r\n") != std::string::npos);
    QVERIFY(m_folder->readSettings().find("[Debug]\r\nDebug=1\r\n") != std::string::npos);

    // Receipts switched off in the dialog: no receipt component at all.
    whenShown<terminal::TfrmSettings>([](terminal::TfrmSettings *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("cbPrintInvoice"))->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    TfrmMain &without = start(settings, false);
    QVERIFY(!without.receiptPrinterInUse());
    QVERIFY(!without.receiptPrinter());
}

void MainWindowTest::noConnectionShowsTheMessageAndEndsWithAnError()
{
    // The real start-up against a loopback port nobody listens on.
    const terminal::ProgramFolder folder(m_folder->root());
    protocol::testing::writeDeploymentFile(
        folder.deploymentFile().toStdString(),
        "[Service]\nHost=127.0.0.1:" + std::to_string(protocol::testing::closedLoopbackPort())
            + "\n[Scrambler]\nStart=1846273\nMultiplier=3141592653\nAddend=271828\n"
              "[Barcode]\nCardKey=739150284617302958416029375184\n"
              "VoucherKey=3A9F0C27E15B84D6F2A03C9E71B5D4\n");
    m_startup = [folder] { return terminal::runStartup(folder); };
    TPDialog::setNextAnswer(framework::mrOk);
    TfrmMain &window = start();
    QCOMPARE(m_exitCodes, QList<int>{program::kExitUnavailable});
    const QList<framework::DialogRequest> requests = TPDialog::recentRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().text, QStringLiteral("Stampwise kan geen internet verbinding maken.."));
    // Nothing after it ran: no log-in, no blend timer, still out of view.
    QVERIFY(!timer("tmrBlend")->isActive());
    QCOMPARE(window.slideTop(), SlideMachine::kCreatedTop);
    QVERIFY(!trace().contains(QStringLiteral("frmLogin.ShowModal")));
}

void MainWindowTest::imageButtonOnlyForSixtyFiveProjects()
{
    struct Case {
        const char *project;
        bool shown;
    };
    for (const Case c : {Case{"650001", true}, Case{"220100", false}, Case{"140818", false}}) {
        TerminalSettings settings = demoSettings();
        settings.ProjectCode = c.project;
        start(settings);
        auto *image = child<QToolButton>("btnImage");
        QCOMPARE(image->isVisibleTo(m_window.get()), c.shown);
        if (c.shown) {
            // Just left of the bar's own buttons.
            auto *exit = child<QToolButton>("btnMinimize");
            QVERIFY(image->geometry().right() < exit->x());
        }
        m_window.reset();
    }
}

// ------------------------------------------------------------------ slides

void MainWindowTest::slidesDownOutOfViewAndUpAgain()
{
    TfrmMain &window = start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto *cancel = child<QPushButton>("btnCancel");
    window.Cancel();
    QVERIFY(timer("tmrSlideDown")->isActive());
    const int ticks = runUntilStopped(timer("tmrSlideDown"));
    // 50 pixels a tick until more than 50 below the work area.
    QCOMPARE(ticks, (area.height() + 50) / 50 + 1);
    QVERIFY(window.slideTop() > area.height() + 50);
    QCOMPARE(window.y(), area.top() + window.slideTop());
    QCOMPARE(window.slideState(), SlideMachine::State::OutOfView);
    QVERIFY(!child<framework::TPWindowBar>("mainbar")->isVisible());
    QVERIFY(!cancel->isVisible());

    window.wakeUp();
    QVERIFY(timer("tmrSlideUp")->isActive());
    runUntilStopped(timer("tmrSlideUp"));
    QCOMPARE(window.slideTop(), 0);
    QCOMPARE(window.y(), area.top());
    QCOMPARE(window.slideState(), SlideMachine::State::Shown);
    QVERIFY(child<framework::TPWindowBar>("mainbar")->isVisible());
    QVERIFY(cancel->isVisible());

    // Shown: the wake-up message changes nothing.
    window.wakeUp();
    QVERIFY(!timer("tmrSlideUp")->isActive());
}

void MainWindowTest::projectsThatNeverSlideDownResetInPlace()
{
    TerminalSettings settings = demoSettings();
    settings.ProjectCode = "021119";
    TfrmMain &window = start(settings);
    QVERIFY(child<framework::TPFade>("imgBrand2")->isVisible());
    window.setStatus(QStringLiteral("Card blocked"), TfrmMain::StatusColour::Red);
    window.Cancel();
    window.setStatus(QStringLiteral("still here"), TfrmMain::StatusColour::Red);
    QCOMPARE(runUntilStopped(timer("tmrSlideDown")), 1);
    QCOMPARE(window.slideTop(), 0);
    QCOMPARE(window.y(), QGuiApplication::primaryScreen()->availableGeometry().top());
    // The tick reset the screen where it stands.
    QVERIFY(child<QLabel>("lblStatus")->text().isEmpty());
}

void MainWindowTest::aSaveInProgressHoldsTheSlideDown()
{
    TfrmMain &window = start();
    window.startSlideDown();
    window.screenState().saveEnabled = true;
    for (int i = 0; i < 5; ++i)
        QMetaObject::invokeMethod(timer("tmrSlideDown"), "timeout", Qt::DirectConnection);
    QCOMPARE(window.slideTop(), 0);
    QVERIFY(timer("tmrSlideDown")->isActive());
    window.screenState().saveEnabled = false;
    runUntilStopped(timer("tmrSlideDown"));
    QCOMPARE(window.slideState(), SlideMachine::State::OutOfView);
}

void MainWindowTest::wakeAndSecondInstanceBringTheWindowUp()
{
    TfrmMain &window = start();
    window.Cancel();
    runUntilStopped(timer("tmrSlideDown"));
    window.screenState().loginDialogOpen = true;
    window.anotherInstanceStarted();
    QVERIFY(!timer("tmrSlideUp")->isActive());
    window.screenState().loginDialogOpen = false;
    window.anotherInstanceStarted();
    QVERIFY(timer("tmrSlideUp")->isActive());
    runUntilStopped(timer("tmrSlideUp"));
    QCOMPARE(window.slideTop(), 0);
    QVERIFY(trace().contains(QStringLiteral("Second instance started")));
}

void MainWindowTest::minimiseWhileShownCancels()
{
    TfrmMain &window = start();
    window.showMinimized();
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    QVERIFY(timer("tmrSlideDown")->isActive());
    runUntilStopped(timer("tmrSlideDown"));

    // Out of view, a minimise (the taskbar entry) brings it up after the restore timer.
    window.showMinimized();
    QVERIFY(timer("tmrRestore")->isActive());
    expire(timer("tmrRestore"));
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    runUntilStopped(timer("tmrSlideUp"));
    QCOMPARE(window.slideTop(), 0);
}

// ------------------------------------------------------------------ time-out

void MainWindowTest::countdownWithADrivenClock()
{
    TfrmMain &window = start();
    auto *label = child<QLabel>("lblTimeout");
    QTimer *tick = timer("tmrTimeout");
    window.updateTimeoutTimer();
    QVERIFY(!tick->isActive()); // no customer shows
    window.Reset(); // starts the count
    window.screenState().customerPanelShown = true;
    window.screenState().cardHasCustomer = true;
    window.updateTimeoutTimer();
    QVERIFY(tick->isActive());

    struct Step {
        int atMs;
        const char *label;
    };
    int now = 0;
    for (const Step step : {Step{17'500, ""}, Step{18'000, ""}, Step{18'500, ""}, Step{19'000, "10"},
                            Step{23'500, "6"}, Step{29'000, "0"}, Step{29'999, "0"}}) {
        m_clock->advance(step.atMs - now);
        now = step.atMs;
        QMetaObject::invokeMethod(tick, "timeout", Qt::DirectConnection);
        QCOMPARE(label->text(), QString::fromLatin1(step.label));
        QCOMPARE(label->isVisible(), *step.label != '\0');
    }
    m_clock->advance(1);
    QMetaObject::invokeMethod(tick, "timeout", Qt::DirectConnection);
    QVERIFY(!tick->isActive());
    QVERIFY(!label->isVisible());
    QVERIFY(timer("tmrSlideDown")->isActive());

    // A key press hides the label and starts the count again.
    window.startSlideUp();
    runUntilStopped(timer("tmrSlideUp"));
    window.updateTimeoutTimer();
    m_clock->advance(25'000);
    QMetaObject::invokeMethod(tick, "timeout", Qt::DirectConnection);
    QCOMPARE(label->text(), QStringLiteral("4"));
    clickKey(m_window.get(), Qt::Key_Shift);
    QVERIFY(!label->isVisible());
    m_clock->advance(1'000);
    QMetaObject::invokeMethod(tick, "timeout", Qt::DirectConnection);
    QVERIFY(label->text().isEmpty());
}

void MainWindowTest::noCountdownInChipCardMode()
{
    TerminalSettings settings = demoSettings();
    settings.cardreadertype = 1;
    TfrmMain &window = start(settings);
    window.screenState().customerPanelShown = true;
    window.screenState().cardHasCustomer = true;
    window.updateTimeoutTimer();
    m_clock->advance(40'000);
    QMetaObject::invokeMethod(timer("tmrTimeout"), "timeout", Qt::DirectConnection);
    QVERIFY(child<QLabel>("lblTimeout")->text().isEmpty());
    QVERIFY(!timer("tmrSlideDown")->isActive());
}

// ------------------------------------------------------------------ reset and keys

void MainWindowTest::resetClearsWhatItOwns()
{
    TfrmMain &window = start();
    window.setStatus(QStringLiteral("Card blocked"), TfrmMain::StatusColour::Red);
    window.setKeyboardShown(true);
    child<QPushButton>("btnReset")->show();
    window.showLoading();
    window.Reset();
    QVERIFY(child<QLabel>("lblStatus")->text().isEmpty());
    QVERIFY(!child<terminal::OnScreenKeyboard>("pnlKeyboard")->isVisible());
    QVERIFY(!child<QToolButton>("btnKeyboard")->isEnabled());
    QVERIFY(!child<QPushButton>("btnReset")->isVisible());
    QVERIFY(!child<QWidget>("pnlLoading")->isVisible());
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));

    // A project with a yearly contribution keeps its status line.
    TerminalSettings settings = demoSettings();
    settings.CONTRIBUTION = 25;
    TfrmMain &other = start(settings);
    other.setStatus(QStringLiteral("Contribution due"), TfrmMain::StatusColour::Red);
    other.Reset();
    QCOMPARE(child<QLabel>("lblStatus")->text(), QStringLiteral("Contribution due"));
}

void MainWindowTest::escapeCancels()
{
    TfrmMain &window = start();
    clickKey(m_window.get(), Qt::Key_Escape);
    QVERIFY(timer("tmrSlideDown")->isActive());
    QCOMPARE(window.slideState(), SlideMachine::State::SlidingDown);
}

void MainWindowTest::enterIsSwallowedOutsideTheNotes()
{
    // The registration of a new card: the customer panel's own fields.
    TfrmMain &window = startAgainst(*m_central);
    readCard(QStringLiteral("2201000002"));
    auto *surname = child<QLineEdit>("edtSirName");
    auto *notes = child<QPlainTextEdit>("memoInfo");
    QVERIFY(!notes->isReadOnly());
    QSignalSpy returns(surname, &QLineEdit::returnPressed);
    QCOMPARE(window.focusWidget(), surname);
    clickKey(m_window.get(), Qt::Key_Return);
    QCOMPARE(returns.count(), 0);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("a"));
    clickKey(m_window.get(), Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("b"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("a\nb"));
}

void MainWindowTest::phoneFieldsTakeDigitsOnly()
{
    start();
    auto *phone = new QLineEdit(child<QWidget>("pnlClient"));
    phone->setObjectName(QStringLiteral("edtPhone"));
    phone->show();
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("06-12 a.34"));
    QCOMPARE(phone->text(), QStringLiteral("0612 .34"));
    clickKey(m_window.get(), Qt::Key_Backspace);
    QCOMPARE(phone->text(), QStringLiteral("0612 .3"));
}

void MainWindowTest::ctrlSPressesTheSaveButtonWhenReady()
{
    start();
    auto *save = new QPushButton(child<QWidget>("pnlClient"));
    save->setObjectName(QStringLiteral("btnSave"));
    QSignalSpy clicks(save, &QPushButton::clicked);
    clickKey(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(clicks.count(), 0); // not shown yet
    save->show();
    clickKey(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(clicks.count(), 1);
    save->setEnabled(false);
    clickKey(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(clicks.count(), 1);
}

void MainWindowTest::cardDataAfterEnterOrAGap()
{
    TfrmMain &window = start();
    QSignalSpy cards(&window, &TfrmMain::cardDataReceived);
    auto *input = child<QPlainTextEdit>("edtDummy");
    QCOMPARE(input->x(), -500);
    // Ten digits, Enter and three more: the ten go out one period after the last key.
    QTest::keyClicks(input, QStringLiteral("1234567890"));
    clickKey(m_window.get(), Qt::Key_Return);
    QTest::keyClicks(input, QStringLiteral("123"));
    QVERIFY(timer("KeyInputTimer")->isActive());
    QCOMPARE(timer("KeyInputTimer")->interval(), 200);
    QCOMPARE(cards.count(), 0);
    expire(timer("KeyInputTimer"));
    QCOMPARE(cards.count(), 1);
    QCOMPARE(cards.takeFirst().at(0).toString(), QStringLiteral("1234567890"));
    QVERIFY(input->toPlainText().isEmpty());

    // Nine digits are dropped; two codes within one period are one.
    QTest::keyClicks(input, QStringLiteral("600012345"));
    expire(timer("KeyInputTimer"));
    QCOMPARE(cards.count(), 0);
    QTest::keyClicks(input, QStringLiteral("22010"));
    QTest::keyClicks(input, QStringLiteral("00001"));
    expire(timer("KeyInputTimer"));
    QCOMPARE(cards.count(), 1);
    QCOMPARE(cards.takeFirst().at(0).toString(), QStringLiteral("2201000001"));

    // The station's own interval.
    TerminalSettings settings = demoSettings();
    settings.KeyInputTimeout = 500;
    start(settings);
    QCOMPARE(timer("KeyInputTimer")->interval(), 500);
}

void MainWindowTest::keyboardHookReadsCardsTypedAnywhere()
{
    RunningCentral central; // a booking changes the card: a service of this test's own
    auto hook = std::make_shared<devices::input::testing::FakeKeyboardHook>();
    m_hook = hook;
    // The station asks for the hook; the demo project keeps no balance on the chip.
    TfrmMain &window = startAgainst(central, "localhook=1\r\ninputpoints=2\r\n");
    m_clock->setNow(QDateTime::currentDateTime());
    QCOMPARE(hook->starts, 1);
    QVERIFY(window.keyboardHookRunning());
    QVERIFY(trace().contains(QStringLiteral("TfrmHook.Create")));

    // The hook sees the keys typed into the terminal as well: the hidden field does not count them.
    clickKey(&window, Qt::Key_Escape);
    QTest::keyClicks(child<QPlainTextEdit>("edtDummy"), QStringLiteral("2201000002"));
    QVERIFY(!timer("KeyInputTimer")->isActive());

    // A card read into another program's window arrives through the hook.
    hook->typeFromThread(u"2201000001\r");
    QTRY_VERIFY(timer("KeyInputTimer")->isActive());
    expire(timer("KeyInputTimer"));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Jan de Vries"));
    QVERIFY(trace().contains(QStringLiteral("scannedBarcode: 2201000001")));

    // After a booking the hook starts afresh; the hand lookup and the program's end stop it.
    pressOnForm({"btn5", "btn0", "btn0", "btnOk", "BtnCommit"});
    QCOMPARE(hook->starts, 2);
    QVERIFY(window.keyboardHookRunning());
    window.stopKeyboardHook();
    window.startKeyboardHook();
    QCOMPARE(hook->starts, 3);
    window.ProgramEnd();
    QVERIFY(!window.keyboardHookRunning());
}

void MainWindowTest::hookThatCannotStartLeavesTheWindowsOwnInput()
{
    m_hook = std::make_shared<devices::input::LibraryKeyboardHook>(m_folder->root() + QStringLiteral("/libKeyboardHook.so"));
    TfrmMain &window = startAgainst(*m_central, "localhook=1\r\n");
    QVERIFY(!window.keyboardHookRunning());
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Keyboard hook not available: scan cards in this window"));
    QCOMPARE(statusColour(), QColor(Qt::red));
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Jan de Vries"));
}

// Another user owns the socket folder: a second terminal would not be noticed, which the staff
// see on the status line, not only on stderr.
void MainWindowTest::singleInstanceGuardOffIsOnTheStatusLine()
{
    m_singleInstanceOff = true;
    start();
    QCOMPARE(fieldText("lblStatus"),
             QStringLiteral("Single-instance check off: a second terminal of this user would not be noticed"));
    QCOMPARE(statusColour(), QColor(Qt::red));
}

void MainWindowTest::scanCardDialogPausesTheHook()
{
    TerminalSettings settings = demoSettings();
    settings.useKeyboardHook = true;
    TfrmMain &window = start(settings);
    QVERIFY(window.keyboardHookRunning());
    whenShown<devices::input::TfrmScanner>([&window](devices::input::TfrmScanner *dialog) {
        // The card scanned here is the dialog's only: neither the hook nor the slide-down reads it.
        QVERIFY(!window.keyboardHookRunning());
        QVERIFY(window.screenState().scannerDialogShown);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edtScan")), QStringLiteral("12345678901234"));
        expire(dialog->findChild<QTimer *>(QStringLiteral("TimerScan")));
    });
    QCOMPARE(window.scanCard(QStringLiteral("Scan pas oude pas...")), std::optional<QString>(QStringLiteral("12345678901234")));
    QVERIFY(window.keyboardHookRunning());
    QVERIFY(!window.screenState().scannerDialogShown);
    QVERIFY(!timer("KeyInputTimer")->isActive());
}

void MainWindowTest::voucherCodesGoToVoucherHandling()
{
    // Voucher handling that takes the codes beginning with "V".
    class Vouchers final : public devices::input::VoucherHandling {
    public:
        bool isVoucher(const QString &code) const override { return code.startsWith(u'V'); }
        void handleVoucher(const QString &code) override { handled.append(code); }
        QStringList handled;
    };
    TfrmMain &window = startAgainst(*m_central);
    auto vouchers = std::make_shared<Vouchers>();
    window.setVoucherHandling(vouchers);
    readCard(QStringLiteral("V123456789ABCD")); // read by a wedge reader: no card of the project
    Q_EMIT window.cardDataReceived(QStringLiteral("V12345"));  // card data from elsewhere
    QCOMPARE(vouchers->handled, (QStringList{QStringLiteral("V123456789ABCD"), QStringLiteral("V12345")}));
    QVERIFY(!shown("pnlCustomer"));
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Jan de Vries"));
}

void MainWindowTest::switchButtonChangesBetweenKeyboardAndChipMode()
{
    TerminalSettings settings = demoSettings();
    settings.SWITCHCARDTYPE = true;
    TfrmMain &window = start(settings);
    QSignalSpy switched(&window, &TfrmMain::cardReaderModeSwitched);
    auto *button = child<QToolButton>("btnSwitchCardType");
    QVERIFY(shown("btnSwitchCardType") && button->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("Switch to chip card"));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.takeFirst().at(0).toBool(), true);
    QVERIFY(!window.keyboardMode());
    QCOMPARE(window.settings().cardreadertype, 1);
    QCOMPARE(button->toolTip(), QStringLiteral("Switch to barcode"));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(switched.takeFirst().at(0).toBool(), false);
    QVERIFY(window.keyboardMode());
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));
}

void MainWindowTest::serviceGestureShowsTheLookupFields()
{
    TfrmMain &window = start();
    QSignalSpy lookups(&window, &TfrmMain::handLookupRequested);
    auto *cardNumber = child<QLineEdit>("edtCardNumber");
    auto *lookup = child<QPushButton>("btnLookup");
    QVERIFY(!cardNumber->isVisible());

    QTest::mouseClick(child<QLabel>("lblTitle"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("lblClock"), Qt::LeftButton);
    clickKey(m_window.get(), Qt::Key_A);
    QVERIFY(cardNumber->isVisible());
    QVERIFY(lookup->isVisible());
    QVERIFY(!child<QLineEdit>("edtProjectCode")->isVisible());
    QCOMPARE(window.focusWidget(), cardNumber);
    // The A did not reach the card input.
    QVERIFY(!timer("KeyInputTimer")->isActive());

    QTest::keyClicks(cardNumber, QStringLiteral("123456"));
    clickKey(m_window.get(), Qt::Key_Return);
    QCOMPARE(lookups.count(), 1);
    QCOMPARE(lookups.first().at(0).toString(), QStringLiteral("123456"));
    QCOMPARE(lookups.first().at(1).toString(), QStringLiteral("220100"));

    // A press on the title hides them; another key breaks the gesture.
    QTest::mouseClick(child<QLabel>("lblTitle"), Qt::LeftButton);
    QVERIFY(!cardNumber->isVisible());
    QTest::mouseClick(child<QLabel>("lblClock"), Qt::LeftButton);
    clickKey(m_window.get(), Qt::Key_X);
    clickKey(m_window.get(), Qt::Key_A);
    QVERIFY(!cardNumber->isVisible());

    // On a developer's workstation the project code field comes along.
    qputenv("STAMPWISE_DEVELOPMENT", "1");
    QTest::mouseClick(child<QLabel>("lblTitle"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("lblClock"), Qt::LeftButton);
    clickKey(m_window.get(), Qt::Key_A);
    QVERIFY(child<QLineEdit>("edtProjectCode")->isVisible());
}

void MainWindowTest::longTitleEndsInDots()
{
    TerminalSettings settings = demoSettings();
    settings.title = QStringLiteral("Bakkerij en Banketbakkerij De Gouden Korenschoof - Vestiging Centrum Oost, "
                                    "Winkelcentrum De Lange Akker, ingang Marktplein");
    TfrmMain &window = start(settings);
    auto *title = child<QLabel>("lblTitle");
    auto *clock = child<QLabel>("lblClock");
    QVERIFY(title->text().endsWith(QStringLiteral("...")));
    QVERIFY(title->text().size() < settings.title.size());
    QVERIFY(clock->isVisible());
    // Shortened against the bar's buttons less 20 pixels, not against the clock.
    QVERIFY(title->geometry().right() + 20 <= child<QToolButton>("btnMinimize")->x());
    QVERIFY(title->geometry().right() > clock->x());
    QCOMPARE(clock->text(), QStringLiteral("Thursday 14 March 2024 10:00:00"));
    QCOMPARE(window.windowTitle(), settings.title);

    // A narrower window: the clock falls back to the short form, then hides. The bar's buttons
    // include the about button and its gap.
    const int aboutButton = child<QToolButton>("btnCopyright")->width() + 4;
    window.resize(window.width() / 2 + 120 + aboutButton, window.height());
    QCOMPARE(clock->text(), QStringLiteral("14-03-2024 10:00:00"));
    window.resize(200, window.height());
    QVERIFY(!clock->isVisible());
    QVERIFY(title->text().endsWith(QStringLiteral("...")));
}

// ------------------------------------------------------------------ buttons and settings file

void MainWindowTest::timeoutDialogWritesTheSetting()
{
    TfrmMain &window = start();
    whenShown<terminal::TfrmTimeout>([](terminal::TfrmTimeout *dialog) {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("cbTimeout"));
        QVERIFY(box->isChecked());
        QCOMPARE(box->text(), QStringLiteral("Time out"));
        box->setChecked(false);
        dialog->footer()->press(framework::FooterButton::Ok);
    });
    child<QToolButton>("btnTimeout")->click();
    QVERIFY(!window.settings().timeout);
    QCOMPARE(m_folder->readSettings(), std::string("; station\r\nProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=1\r\n"
                                                   "timeout=0\r\n[Debug]\r\nDebug=1\r\n[Display]\r\nStayOnTop=0\r\n"));
    // Off at once: a customer on screen no longer counts down.
    window.screenState().customerPanelShown = true;
    window.screenState().cardHasCustomer = true;
    window.updateTimeoutTimer();
    QVERIFY(!timer("tmrTimeout")->isActive());

    whenShown<terminal::TfrmTimeout>([](terminal::TfrmTimeout *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("cbTimeout"))->setChecked(true);
        dialog->footer()->press(framework::FooterButton::Cancel);
    });
    child<QToolButton>("btnTimeout")->click();
    QVERIFY(!window.settings().timeout);
    QVERIFY(m_folder->readSettings().find("timeout=0") != std::string::npos);
}

void MainWindowTest::soundButtonWritesAndChangesTheHint()
{
    TfrmMain &window = start();
    auto *sound = child<QToolButton>("btnSound");
    QVERIFY(framework::sounds::isEnabled());
    QCOMPARE(sound->toolTip(), QStringLiteral("Sound: On"));
    sound->click();
    QVERIFY(!window.settings().sound);
    QVERIFY(!framework::sounds::isEnabled());
    QCOMPARE(sound->toolTip(), QStringLiteral("Sound: Off"));
    QCOMPARE(m_folder->readSettings(), std::string("; station\r\nProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\n"
                                                   "[Debug]\r\nDebug=1\r\n[Display]\r\nStayOnTop=0\r\n"));
    sound->click();
    QVERIFY(m_folder->readSettings().find("sound=1\r\n") != std::string::npos);
    QVERIFY(TPDialog::recentRequests().isEmpty());
}

void MainWindowTest::unwritableSettingsFileShowsAMessageAndRunsOn()
{
    TfrmMain &window = start();
    // The file reads but cannot be replaced, even by root: its folder takes no new file.
    const QString path = m_folder->settingsPath();
    QFile::remove(path);
    QVERIFY(QFile::link(QStringLiteral("/proc/version"), path));
    TPDialog::setNextAnswer(framework::mrOk);
    child<QToolButton>("btnSound")->click();
    QCOMPARE(TPDialog::recentRequests().size(), 1);
    QVERIFY(TPDialog::recentRequests().first().text.contains(QStringLiteral("cannot be written")));
    // The switch still changed, and the window carries on.
    QVERIFY(!window.settings().sound);
    QVERIFY(window.isVisible());
    window.Cancel();
    QVERIFY(timer("tmrSlideDown")->isActive());

    TPDialog::clearRecentRequests();
    TPDialog::setNextAnswer(framework::mrOk);
    window.ProgramEnd();
    QCOMPARE(TPDialog::recentRequests().size(), 1);
}

void MainWindowTest::keyboardPanelShowsHidesAndIsWrittenAtTheEnd()
{
    TfrmMain &window = start();
    auto *panel = child<terminal::OnScreenKeyboard>("pnlKeyboard");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(panel->pos(), QPoint(8, area.height() - 430));
    child<QToolButton>("btnKeyboard")->click();
    QVERIFY(panel->isVisible());
    QVERIFY(window.keyboardChosen());
    QVERIFY(panel->geometry().bottom() < window.height());

    // Its keys type into the focused field without taking the focus.
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));
    QTest::mouseClick(child<QToolButton>("btnKeySpace"), Qt::LeftButton);
    QVERIFY(timer("KeyInputTimer")->isActive());
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));

    // Dragged by the panel itself.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(2, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), panel->mapToGlobal(QPointF(32, -18)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton);
    const QPoint placed = panel->pos();

    window.ProgramEnd();
    QCOMPARE(m_cameraReaderEnds, 1);
    const std::string file = m_folder->readSettings();
    QVERIFY(file.find("ShowKeyboard=1\r\nkbleft=" + std::to_string(placed.x()) + "\r\nkbtop=" + std::to_string(placed.y())
                      + "\r\n[Debug]") != std::string::npos);
    QVERIFY(file.find("; station\r\nProjectCode=220100\r\n") == 0);
    window.ProgramEnd(); // once only
    QCOMPARE(m_cameraReaderEnds, 1);

    // The hide button clears the choice.
    child<QToolButton>("btnKeyboard")->click();
    QTest::mouseClick(child<QToolButton>("btnHideKeyboard"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(!window.keyboardChosen());
}

void MainWindowTest::imageButtonReplacesTheLogoFiles()
{
    TerminalSettings settings = demoSettings();
    settings.ProjectCode = "650001";
    QDir(m_folder->root()).mkpath(QStringLiteral("settings"));
    for (const char *old : {"logo.bmp", "logo.jpg"})
        ProgramFolderFixture::writeFile(m_folder->root() + QStringLiteral("/settings/") + QLatin1String(old), "old");
    QTemporaryDir pictures;
    const QString chosen = pictures.filePath(QStringLiteral("shop.png"));
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(chosen));
    m_chooseLogo = [chosen](QWidget *) { return chosen; };

    TfrmMain &window = start(settings);
    child<QToolButton>("btnImage")->click();
    QVERIFY(!QFile::exists(m_folder->root() + QStringLiteral("/settings/logo.bmp")));
    QVERIFY(!QFile::exists(m_folder->root() + QStringLiteral("/settings/logo.jpg")));
    QVERIFY(QImage(m_folder->root() + QStringLiteral("/settings/logo.png")).size() == QSize(120, 60));
    QCOMPARE(window.settings().logoFile, m_folder->root() + QStringLiteral("/settings/logo.png"));
    auto *logo = child<framework::TPFade>("imgLogo");
    QVERIFY(logo->isVisible());
    QCOMPARE(logo->size(), QSize(120, 60));
    QCOMPARE(logo->x(), (window.width() - 120) / 2);

    // A file that is no picture changes nothing and says so.
    const QString notAPicture = pictures.filePath(QStringLiteral("notes.png"));
    ProgramFolderFixture::writeFile(notAPicture, "hello");
    m_chooseLogo = [notAPicture](QWidget *) { return notAPicture; };
    TPDialog::setNextAnswer(framework::mrOk);
    child<QToolButton>("btnImage")->click();
    QCOMPARE(TPDialog::recentRequests().size(), 1);
    QVERIFY(QFile::exists(m_folder->root() + QStringLiteral("/settings/logo.png")));
}

void MainWindowTest::exitAsksByLanguage()
{
    TfrmMain &window = start();
    TPDialog::setNextAnswer(framework::mrNo);
    QVERIFY(!window.confirmExit());
    QCOMPARE(TPDialog::recentRequests().last().text, QStringLiteral("Are you sure you want to shut down Stampwise?"));
    TPDialog::setNextAnswer(framework::mrCancel);
    QVERIFY(!window.confirmExit());
    TPDialog::setNextAnswer(framework::mrOk);
    QVERIFY(window.confirmExit());
    QCOMPARE(m_cameraReaderEnds, 0);

    TerminalSettings dutch = demoSettings();
    dutch.LanguageId = 0;
    TfrmMain &other = start(dutch);
    TPDialog::setNextAnswer(framework::mrNo);
    QVERIFY(!other.confirmExit());
    QCOMPARE(TPDialog::recentRequests().last().text, QStringLiteral("Weet u zeker dat u Stampwise wilt afsluiten?"));

    // A close from the window manager asks the same; Yes ends the program normally.
    TPDialog::setNextAnswer(framework::mrNo);
    QVERIFY(!other.close());
    QVERIFY(other.isVisible());
    QVERIFY(m_exitCodes.isEmpty());
    const int endsBefore = m_cameraReaderEnds;
    TPDialog::setNextAnswer(framework::mrOk);
    QVERIFY(other.close());
    QCOMPARE(m_exitCodes, QList<int>{0});
    QCOMPARE(m_cameraReaderEnds, endsBefore + 1);
}

void MainWindowTest::statusLineColoursAndLoadingPanel()
{
    TfrmMain &window = start();
    auto *status = child<QLabel>("lblStatus");
    window.showRefusal(QStringLiteral("Card blocked"));
    QCOMPARE(status->text(), QStringLiteral("Card blocked"));
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
    window.showSuccess(QStringLiteral("Booked"));
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    window.showLoading();
    QVERIFY(child<QWidget>("pnlLoading")->isVisible());
    QCOMPARE(child<QLabel>("lblLoading")->text(), QStringLiteral("Loading..."));
    window.hideLoading();
    QVERIFY(!child<QWidget>("pnlLoading")->isVisible());
}

// ------------------------------------------------------------------ card lookups

void MainWindowTest::cardsReadAtTheTerminal()
{
    TfrmMain &window = startAgainst(*m_central);
    QVERIFY(window.cardLookup());
    const QColor navy(0, 0, 128);
    const QColor red(Qt::red);
    struct Case {
        const char *typed;     // what the reader types: the card's code
        const char *panel;     // the panel that shows (none when null)
        const char *field1;
        const char *text1;
        const char *field2;
        const char *text2;
        const char *status;    // the status line; refusals are red and play "dialog"
        bool toForm;           // the refusal also goes to the transaction form's status line
        FormMode form;         // what the transaction form was asked for
        bool timeoutRuns;      // a card with a customer on screen counts down
    };
    const Case cases[] = {
        {"2201000001", "pnlCustomer", "lblWelcome", "Jan de Vries", "edtBalance", "1250", "", false,
         FormMode::Add, true},
        {"2201000003", "pnlCustomer", "lblWelcome", "Piet Blok", "edtCardNbr", "100003", "In blacklist", false,
         FormMode::None, true},
        {"2201000004", "pnlCustomer", "edtSirName", "NN", "edtBalance", "75", "", false, FormMode::Add, true},
        {"2201000006", "pnlCustomer", "lblWelcome", "Kees Smit", "edtBalance", "5000", "", false,
         FormMode::SubtractOnly, true},
        {"2201000007", "pnlGiftCard", "lblCredit", "€ 0,00", "lblGiftCardNbr", "100007", "", false, FormMode::AddOnly,
         false},
        {"2201000008", "pnlGiftCard", "lblCredit", "€ 0,00", "lblGiftCardNbr", "100008", "Error code: 1024", true,
         FormMode::None, false},
        {"2201000009", "pnlGiftCard", "lblCredit", "€ 25,00", "lblGiftCardNbr", "100009", "Card is expired", true,
         FormMode::None, false},
        {"2201000010", nullptr, nullptr, nullptr, nullptr, nullptr, "Gift card is not valid at Demo Shop", true,
         FormMode::None, false},
        // Unknown codes and cards of another project: the service refuses them.
        {"999999", nullptr, nullptr, nullptr, nullptr, nullptr, "Card number is invalid", true, FormMode::None, false},
        {"2202000001", nullptr, nullptr, nullptr, nullptr, nullptr, "Card number is invalid", true, FormMode::None,
         false},
        // A five-character code of a seven-digit card.
        {"88001", "pnlCustomer", "edtCardNbr", "1000012", "lblWelcome", "Sanne Jansen", "", false, FormMode::Add, true},
    };
    for (const Case &c : cases) {
        readCard(QString::fromLatin1(c.typed));
        const QByteArray where = QByteArray("card ") + c.typed;
        for (const char *panel : {"pnlCustomer", "pnlGiftCard", "pnlSpecial", "pnlAutomotive"})
            QVERIFY2(shown(panel) == (c.panel && qstrcmp(panel, c.panel) == 0), (where + " " + panel).constData());
        if (c.field1) {
            QCOMPARE(fieldText(c.field1), QString::fromUtf8(c.text1));
            QCOMPARE(fieldText(c.field2), QString::fromUtf8(c.text2));
        }
        const QString status = QString::fromUtf8(c.status);
        QCOMPARE(fieldText("lblStatus"), status);
        const bool refused = !status.isEmpty();
        QVERIFY2(statusColour() == (refused ? red : navy), where.constData());
        QCOMPARE(m_sounds.waves, refused ? QStringList{QStringLiteral("DIALOG")} : QStringList{});
        QCOMPARE(window.transactionFormStatus(), c.toForm ? status : QString());
        QVERIFY2(window.requestedFormMode() == c.form, where.constData());
        // The transaction form shows for the cards that open it, with the refusal copied to it.
        QVERIFY2(window.transactionForm()->isVisible() == (c.form != FormMode::None), where.constData());
        if (c.form != FormMode::None)
            QCOMPARE(formText("lblStatus"), c.toForm ? status : QString());
        QVERIFY2(timer("tmrTimeout")->isActive() == c.timeoutRuns, where.constData());
        // The lookup brought the window up and closed its loading panel.
        QVERIFY(timer("tmrSlideUp")->isActive() || window.slideTop() == 0);
        QVERIFY(!shown("pnlLoading"));
        QVERIFY(TPDialog::recentRequests().isEmpty());
    }
    // The blocked card's label and the holder's data of the first card.
    readCard(QStringLiteral("2201000003"));
    QVERIFY(shown("lblBlocked"));
    QCOMPARE(fieldText("lblBlocked"), terminal::TranslationLine(30));
    readCard(QStringLiteral("2201000001"));
    QVERIFY(!shown("lblBlocked"));
    QCOMPARE(fieldText("edtStreet"), QStringLiteral("Kerkstraat"));
    QCOMPARE(fieldText("edtTotalSum"), QStringLiteral("€ 156,00"));
    QCOMPARE(fieldText("cmbCustCompany"), QStringLiteral("Demo Shop Centre"));
    // The country is stored in Dutch; the English list has no such entry, so it shows greyed.
    auto *country = child<QComboBox>("cmbCountry");
    QCOMPARE(country->currentIndex(), -1);
    QCOMPARE(country->placeholderText(), QStringLiteral("Nederland"));
    QCOMPARE(window.transactionHeader(), std::optional<QString>(QStringLiteral("Balance: 1250")));
    // The form's header carries the balance; the customer panel's balance label is emptied.
    QCOMPARE(formText("lblHeader"), QStringLiteral("Balance: 1250"));
    QVERIFY(fieldText("lblBalance").isEmpty());
    QVERIFY(window.transactionForm()->addMode());
    QVERIFY(form("btnAdd")->isVisible() && form("btnSubtract")->isVisible());
    // The company card: subtract only, the direction buttons hidden, the status line left alone.
    readCard(QStringLiteral("2201000006"));
    QVERIFY(!window.transactionForm()->addMode());
    QVERIFY(!form("btnAdd")->isVisible() && !form("btnSubtract")->isVisible());
    QVERIFY(fieldText("lblStatus").isEmpty());
    readCard(QStringLiteral("2201000001"));
    QVERIFY(shown("btnReset"));
    QVERIFY(!shown("btnSave"));
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));
}

void MainWindowTest::newCustomerCardOpensTheRegistration()
{
    TfrmMain &window = startAgainst(*m_central);
    readCard(QStringLiteral("2201000002"));
    QVERIFY(shown("pnlCustomer"));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("New customer"));
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("40"));
    QVERIFY(shown("btnSave"));
    QVERIFY(shown("btnCancelData"));
    QVERIFY(fieldText("lblStatus").isEmpty());
    QVERIFY(child<QComboBox>("cmbCountry")->placeholderText().isEmpty());
    auto *surname = child<QLineEdit>("edtSirName");
    QVERIFY(!surname->isReadOnly());
    QCOMPARE(window.focusWidget(), surname);
    QVERIFY(child<QToolButton>("btnKeyboard")->isEnabled());
    QVERIFY(!child<terminal::OnScreenKeyboard>("pnlKeyboard")->isVisible());
    // Save waits for the first change; from then on it holds the window up.
    QVERIFY(!window.screenState().saveEnabled);
    QTest::keyClicks(surname, QStringLiteral("J"));
    QVERIFY(window.screenState().saveEnabled);
    QVERIFY(window.screenState().newCustomerBeingTyped);
    QVERIFY(!timer("tmrTimeout")->isActive());
    QCOMPARE(window.requestedFormMode(), FormMode::Add);

    // A station that chose the on-screen keyboard gets it for the registration.
    child<QToolButton>("btnKeyboard")->click();
    readCard(QStringLiteral("2201000002"));
    QVERIFY(child<terminal::OnScreenKeyboard>("pnlKeyboard")->isVisible());
    QCOMPARE(window.focusWidget(), surname);

    // A reset hides the save button with the panel: it no longer holds the window up.
    window.Reset();
    QVERIFY(!window.screenState().saveEnabled);
    window.startSlideDown();
    runUntilStopped(timer("tmrSlideDown"));
    QCOMPARE(window.slideState(), SlideMachine::State::OutOfView);
}

void MainWindowTest::masterCardAsksForTheCustomersCard()
{
    TfrmMain &window = startAgainst(*m_central);
    // An English shop: the plain search, here by the customer's card number.
    whenShown<customers::TfrmSearchCustomer>([](customers::TfrmSearchCustomer *search) {
        QTest::keyClicks(search->findChild<QLineEdit *>(QStringLiteral("edtCardNbr")), QStringLiteral("100001"));
        QTest::mouseClick(search->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005"));
    QVERIFY(window.cardLookup()->workingForMasterCard());
    QVERIFY(shown("pnlCustomer"));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Jan de Vries"));
    QCOMPARE(window.requestedFormMode(), FormMode::Add);

    // Cancelled: nothing shows and the card type is 0.
    whenShown<customers::TfrmSearchCustomer>([](customers::TfrmSearchCustomer *search) {
        QTest::mouseClick(search->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005"));
    QVERIFY(!shown("pnlCustomer"));
    QCOMPARE(window.cardLookup()->card().CardType, 0);
    QCOMPARE(window.requestedFormMode(), FormMode::None);
}

void MainWindowTest::barcodeOfAnotherProjectIsRefusedWithoutACall()
{
    TfrmMain &window = startAgainst(*m_central);
    window.settings().BARCODETYPE = 2; // the shop's reader reads the scrambled 14-digit barcodes
    const auto config = std::get<protocol::DeploymentConfig>(
        protocol::parseDeploymentConfig(m_central->deploymentText(), "Deployment.ini"));
    const terminal::BarcodeHelper barcodes = terminal::BarcodeHelper::fromDeployment(config);

    const std::optional<std::string> ownCard = barcodes.encode("100001", "220100");
    QVERIFY(ownCard);
    readCard(QString::fromStdString(*ownCard));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Jan de Vries"));

    const std::optional<std::string> otherProject = barcodes.encode("200001", "220200");
    QVERIFY(otherProject);
    TPDialog::setNextAnswer(framework::mrOk);
    readCard(QString::fromStdString(*otherProject));
    const QList<framework::DialogRequest> requests = TPDialog::recentRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().text, QStringLiteral("Project is invalid"));
    QVERIFY(!shown("pnlCustomer"));
    QVERIFY(!shown("pnlLoading"));
}

void MainWindowTest::handLookupThroughTheServiceGesture()
{
    qputenv("STAMPWISE_DEVELOPMENT", "1");
    TfrmMain &window = startAgainst(*m_central);
    QVERIFY(!window.cardLookup()->diagnosticMode());
    QTest::mouseClick(child<QLabel>("lblTitle"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("lblClock"), Qt::LeftButton);
    clickKey(m_window.get(), Qt::Key_A);
    auto *cardNumber = child<QLineEdit>("edtCardNumber");
    QCOMPARE(window.focusWidget(), cardNumber);
    // The fields share the status row with the status line, which makes room for them.
    QVERIFY(child<QLabel>("lblStatus")->x() > child<QPushButton>("btnLookup")->geometry().right());

    // A number the service does not know: the number shows in the refusal.
    QTest::keyClicks(cardNumber, QStringLiteral("999999"));
    clickKey(m_window.get(), Qt::Key_Return);
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Card number 999999 is invalid"));
    QCOMPARE(statusColour(), QColor(Qt::red));
    QVERIFY(window.cardLookup()->diagnosticMode());
    // Diagnostic mode traces the call and its reply.
    QVERIFY(trace().contains(QStringLiteral("/SW2012/Card/Card4.dll/?id=")));

    cardNumber->clear();
    QTest::keyClicks(cardNumber, QStringLiteral("100001"));
    child<QPushButton>("btnLookup")->click();
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Jan de Vries"));
    QVERIFY(fieldText("lblStatus").isEmpty());

    // Another project typed into the project field becomes the terminal's.
    auto *projectCode = child<QLineEdit>("edtProjectCode");
    QCOMPARE(projectCode->text(), QStringLiteral("220100"));
    projectCode->setText(QStringLiteral("220200"));
    cardNumber->setText(QStringLiteral("200001"));
    child<QPushButton>("btnLookup")->click();
    QCOMPARE(window.settings().ProjectCode, std::string("220200"));
    QCOMPARE(fieldText("lblWelcome"), QStringLiteral("Lotte Bakker"));

    // No number: nothing is looked up, the screen is reset.
    cardNumber->clear();
    child<QPushButton>("btnLookup")->click();
    QVERIFY(!shown("pnlCustomer"));
}

void MainWindowTest::noConnectionWhenTheServiceIsDown()
{
    RunningCentral stopping;
    TfrmMain &window = startAgainst(stopping);
    stopping.stop();
    TPDialog::setNextAnswer(framework::mrOk);
    readCard(QStringLiteral("2201000001"));
    const QList<framework::DialogRequest> requests = TPDialog::recentRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().text, QStringLiteral("No connection with server.\r\nCheck your internet connection."));
    QVERIFY(!shown("pnlLoading"));
    QVERIFY(!shown("pnlCustomer"));
    QCOMPARE(window.cardLookup()->card().CardNumber, 0);
    QCOMPARE(window.requestedFormMode(), FormMode::None);
    // The window carries on: Escape sends it down.
    clickKey(m_window.get(), Qt::Key_Escape);
    QVERIFY(timer("tmrSlideDown")->isActive());
}

void MainWindowTest::resetAndCancelClearTheCard()
{
    TfrmMain &window = startAgainst(*m_central);
    readCard(QStringLiteral("2201000001"));
    QVERIFY(window.screenState().customerPanelShown);
    QVERIFY(window.screenState().cardHasCustomer);
    window.Reset();
    QVERIFY(!shown("pnlCustomer"));
    QVERIFY(fieldText("edtSirName").isEmpty());
    QCOMPARE(window.cardLookup()->card().CardNumber, 0);
    QVERIFY(!window.screenState().customerPanelShown);
    QVERIFY(!window.screenState().cardHasCustomer);
    QCOMPARE(window.requestedFormMode(), FormMode::None);
    QVERIFY(!window.transactionHeader());
    window.updateTimeoutTimer();
    QVERIFY(!timer("tmrTimeout")->isActive());

    readCard(QStringLiteral("2201000009"));
    QVERIFY(shown("pnlGiftCard"));
    QCOMPARE(window.transactionFormStatus(), QStringLiteral("Card is expired"));
    window.Cancel();
    QVERIFY(!shown("pnlGiftCard"));
    QVERIFY(window.transactionFormStatus().isEmpty());
    QVERIFY(fieldText("lblStatus").isEmpty());
    QVERIFY(timer("tmrSlideDown")->isActive());
}

void MainWindowTest::panelsSitCleanlyOnCommonScreens()
{
    TfrmMain &window = startAgainst(*m_central);
    auto *client = child<QWidget>("pnlClient");
    const auto inWindow = [&window](const QWidget *w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
        window.resize(screen);
        const QByteArray where = QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
        // A holder with the edit button; then the registration, which shows every row and the
        // panel's buttons.
        // Pending layout requests are settled first, so that the hints are those of the card shown.
        auto *customer = child<QWidget>("pnlCustomer");
        const auto fullHeight = [customer] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return customer->height() >= customer->sizeHint().height();
        };
        readCard(QStringLiteral("2201000001"));
        QVERIFY2(fullHeight(), where.constData()); // nothing squeezed
        readCard(QStringLiteral("2201000002"));
        QVERIFY2(fullHeight(), where.constData());
        const QRect panel = inWindow(customer);
        QCOMPARE(panel.top(), 33);
        QVERIFY2(panel.left() >= 0 && panel.right() < window.width() / 2 + 100, where.constData());
        // Clear of the status row and its buttons, and of the footer.
        for (const char *name : {"lblStatus", "btnReset", "btnCancel", "lblTimeout", "pnlFooter"})
            QVERIFY2(!panel.intersects(inWindow(child<QWidget>(name))), (where + " " + name).constData());
        // Every field of the panel inside it; captions and the hints of empty fields not cut off.
        for (const QWidget *field : customer->findChildren<QWidget *>())
            if (field->isVisible())
                QVERIFY2(QRect(QPoint(0, 0), customer->size()).contains(QRect(field->mapTo(customer, QPoint(0, 0)),
                                                                                 field->size())),
                         (where + " " + field->objectName().toLatin1()).constData());
        for (const QLabel *label : customer->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                         (where + " " + label->objectName().toLatin1()).constData());
        for (const QLineEdit *edit : customer->findChildren<QLineEdit *>())
            if (edit->isVisible() && edit->text().isEmpty() && !edit->placeholderText().isEmpty())
                QVERIFY2(edit->width() - 10 >= edit->fontMetrics().horizontalAdvance(edit->placeholderText()),
                         (where + " " + edit->objectName().toLatin1()).constData());
        // The vehicle panel 10 pixels to its right, bottoms aligned.
        const QRect vehicle = inWindow(child<QWidget>("pnlAutomotive"));
        QCOMPARE(vehicle.left(), panel.right() + 1 + 10);
        QCOMPARE(vehicle.bottom(), panel.bottom());
        // The transaction form beside it at the right, its card header above it and the reprint
        // button on it: inside the window, clear of the status row and the footer.
        const QRect transact = inWindow(window.transactionForm());
        QVERIFY2(window.transactionForm()->isVisible(), where.constData());
        QCOMPARE(transact.left(), panel.right() + 1 + 10);
        const QRect header = inWindow(child<QWidget>("lblCardHeader"));
        QVERIFY2(header.top() >= panel.top() && header.bottom() < transact.top(), where.constData());
        const QRect reprint = inWindow(child<QWidget>("btnPrintReceipt"));
        QVERIFY2(transact.contains(reprint), where.constData());
        for (const QRect &part : {transact, header}) {
            QVERIFY2(QRect(QPoint(0, 0), window.size()).contains(part), where.constData());
            QVERIFY2(!part.intersects(panel), where.constData());
            for (const char *name : {"lblStatus", "btnReset", "btnCancel", "lblTimeout", "pnlFooter"})
                QVERIFY2(!part.intersects(inWindow(child<QWidget>(name))), (where + " " + name).constData());
        }
        // The status line fits its text in one row.
        readCard(QStringLiteral("2201000010"));
        auto *status = child<QLabel>("lblStatus");
        QVERIFY2(status->width() >= status->fontMetrics().horizontalAdvance(status->text()), where.constData());
        // These screens are too low for the gift card with the form below it: the gift card a
        // little lower, the form beside it, the two centred, clear of the status row.
        readCard(QStringLiteral("2201000007"));
        const QRect gift = inWindow(child<QWidget>("pnlGiftCard"));
        const QRect giftForm = inWindow(window.transactionForm());
        QCOMPARE(gift.top(), 50);
        QCOMPARE(giftForm.left(), gift.right() + 1 + 10);
        QVERIFY(std::abs((gift.left() + giftForm.right()) / 2 - window.width() / 2) <= 1);
        QVERIFY2(giftForm.bottom() < inWindow(child<QWidget>("lblStatus")).top(), where.constData());
        QVERIFY2(giftForm.right() < window.width(), where.constData());
        QCOMPARE(client->width(), screen.width());
    }

    // A tall screen: the gift card near the top, centred, the form centred below it; the special
    // panel centred 50 pixels from the top.
    window.resize(1280, 1024);
    readCard(QStringLiteral("2201000007"));
    const QRect gift = inWindow(child<QWidget>("pnlGiftCard"));
    const QRect giftForm = inWindow(window.transactionForm());
    QCOMPARE(gift.top(), 33);
    QVERIFY(std::abs(gift.center().x() - window.width() / 2) <= 1);
    QVERIFY(std::abs(giftForm.center().x() - window.width() / 2) <= 1);
    QVERIFY(giftForm.top() > gift.bottom());
    QVERIFY(giftForm.bottom() < inWindow(child<QWidget>("lblStatus")).top());
    const QRect special = inWindow(child<QWidget>("pnlSpecial"));
    QCOMPARE(special.top(), 50);
    QVERIFY(std::abs(special.center().x() - window.width() / 2) <= 1);
}

void MainWindowTest::footerAndCaptionsFollowTheProject()
{
    // The general project: none of the project's footer items.
    start();
    for (const char *name : {"lblAvailablePoints", "btnSwitchCardType", "imgProjectBrand"})
        QVERIFY2(!shown(name), name);
    // The panels carry the language's captions from the start.
    QCOMPARE(fieldText("lblSirName"), terminal::TranslationLine(3));

    TerminalSettings settings = demoSettings();
    settings.ProjectCode = "650001";
    settings.LEVELTYPE = 3;
    settings.orgavailablepoints = 1200;
    settings.SWITCHCARDTYPE = true;
    settings.PROJECTTYPE = 3;
    settings.LanguageId = 0;
    start(settings);
    auto *points = child<QLabel>("lblAvailablePoints");
    QVERIFY(points->isVisible());
    QCOMPARE(points->text(), QStringLiteral("Beschikbare punten: 1200"));
    QCOMPARE(points->toolTip(), QStringLiteral("Klik om punten bij te bestellen..."));
    QVERIFY(std::abs(points->geometry().center().x() - m_window->width() / 2) <= 1);
    QVERIFY(!points->geometry().intersects(child<QWidget>("imgLinden")->geometry()));
    QVERIFY(shown("btnSwitchCardType"));
    QVERIFY(shown("imgProjectBrand"));
    QCOMPARE(fieldText("lblSirName"), QStringLiteral("Achternaam"));

    // A reader that already types barcodes, without the keyboard hook, needs no switch.
    settings.BARCODETYPE = 2;
    settings.useKeyboardHook = false;
    start(settings);
    QVERIFY(!shown("btnSwitchCardType"));
}

// ------------------------------------------------------------------ bookings

void MainWindowTest::bookingShowsTheNewBalanceAndPrintsTheReceipt()
{
    RunningCentral central; // bookings change the cards: a service of this test's own
    // The station enters purchase amounts in money; the service gives 1 point per 1,00.
    TfrmMain &window = startAgainst(central, "inputpoints=2\r\n");
    m_clock->setNow(QDateTime::currentDateTime()); // the service takes bookings of today only
    QVERIFY(window.printReceipts());
    QCOMPARE(window.amountFormat().negative, terminal::AmountFormat::Negative::Parentheses);
    readCard(QStringLiteral("2201000001")); // Jan de Vries, 1250 points, 12 bookings
    auto *transact = window.transactionForm();
    QVERIFY(transact->isVisible());
    QVERIFY(window.screenState().transactionFormEmbedded);

    pressOnForm({"btn5", "btn0", "btn0"});
    QCOMPARE(formText("edtInput"), QStringLiteral("5,00"));
    QVERIFY(window.amountMode()); // the keypad put the focus into the amount field
    pressOnForm({"btnOk"});
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Commit transaction?"));
    QVERIFY(form("BtnCommit")->isVisible());
    m_sounds.clear();
    pressOnForm({"BtnCommit"});

    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Transaction completed"));
    QCOMPARE(statusColour(), QColor(0, 0, 128));
    QVERIFY(form("pnlResult")->isVisible());
    QCOMPARE(formText("edtBalance"), QStringLiteral("1255"));
    // The customer view: balance, its label, counter, total spent, card header.
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1255"));
    QCOMPARE(fieldText("lblBalance"), QStringLiteral("Balance: 1255"));
    QCOMPARE(fieldText("edtNbrTransaction"), QStringLiteral("13"));
    QCOMPARE(fieldText("edtTotalSum"), QStringLiteral("\u20ac 161,00"));
    QCOMPARE(fieldText("lblCardHeader"), QStringLiteral("Card 100001"));
    QVERIFY(shown("lblCardHeader"));
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("NOTIFY")});
    // The next card can be read at once; the window slides down five seconds later.
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));
    QVERIFY(!window.amountMode());
    QVERIFY(timer("tmrTimeoutSlideDown")->isActive());
    QCOMPARE(timer("tmrTimeoutSlideDown")->interval(), 5000);

    // From the first receipt on, negative amounts take the leading minus on screen too.
    QCOMPARE(window.amountFormat().negative, terminal::AmountFormat::Negative::LeadingMinus);
    QCOMPARE(window.cardLookup()->amountFormat().negative, terminal::AmountFormat::Negative::LeadingMinus);
    // The receipt, printed to its PDF file, with the card number and the new balance.
    const QString receipt = pdfText(receiptFile());
    QVERIFY2(receipt.contains(QStringLiteral("Card number: 100001")), qPrintable(receipt));
    QVERIFY2(receipt.contains(QStringLiteral("New balance: 1255")), qPrintable(receipt));
    QVERIFY(receipt.contains(QStringLiteral("Added : 5")));
    // The reprint button prints it once more.
    QVERIFY(shown("btnPrintReceipt"));
    QVERIFY(QFile::remove(receiptFile()));
    QTest::mouseClick(child<QPushButton>("btnPrintReceipt"), Qt::LeftButton);
    QVERIFY(pdfText(receiptFile()).contains(QStringLiteral("New balance: 1255")));

    // Five seconds on: reset and down.
    expire(timer("tmrTimeoutSlideDown"));
    QCOMPARE(window.slideState(), SlideMachine::State::SlidingDown);
    QVERIFY(!transact->isVisible());
    QVERIFY(!shown("btnPrintReceipt"));
    QVERIFY(!shown("lblCardHeader"));
    QVERIFY(fieldText("lblStatus").isEmpty());
    QVERIFY(!window.screenState().transactionFormEmbedded);

    // The service booked it: the card looked up again shows the new balance, and the form is
    // ready for the next amount.
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1255"));
    QCOMPARE(formText("edtInput"), QStringLiteral("0,00"));
    QVERIFY(form("pnlCalc")->isVisible());
    QVERIFY(!form("pnlResult")->isVisible());

    // A card read while the five seconds run ends that wait: the new card stays on screen.
    pressOnForm({"btn1", "btn0", "btn0", "btnOk", "BtnCommit"});
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1256"));
    QVERIFY(timer("tmrTimeoutSlideDown")->isActive());
    readCard(QStringLiteral("2201000002"));
    QVERIFY(!timer("tmrTimeoutSlideDown")->isActive());
    QVERIFY(shown("pnlCustomer"));
}

void MainWindowTest::keysOfTheAmountModeAndARefusal()
{
    RunningCentral central;
    TfrmMain &window = startAgainst(central);
    m_clock->setNow(QDateTime::currentDateTime());
    readCard(QStringLiteral("2201000001")); // 1250 points
    auto *amount = form<QLineEdit>("edtInput");
    // The hidden input field waits for cards; a touch on the amount field starts amount mode.
    QCOMPARE(window.focusWidget(), child<QPlainTextEdit>("edtDummy"));
    QVERIFY(!window.amountMode());
    QTest::mouseClick(amount, Qt::LeftButton);
    QCOMPARE(window.focusWidget(), amount);
    QVERIFY(window.amountMode());

    // The numeric pad's minus and Shift with =/+ choose the direction.
    clickKey(m_window.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QVERIFY(!window.transactionForm()->addMode());
    QCOMPARE(formText("lblMethod"), QStringLiteral("Subtract"));
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Subtract"));
    clickKey(m_window.get(), Qt::Key_Plus, Qt::ShiftModifier);
    QVERIFY(window.transactionForm()->addMode());
    clickKey(m_window.get(), Qt::Key_Underscore, Qt::ShiftModifier);
    QVERIFY(!window.transactionForm()->addMode());

    // More than the balance: refused on both status lines, nothing booked.
    QTest::keyClicks(amount, QStringLiteral("2000"));
    QCOMPARE(amount->text(), QStringLiteral("2000"));
    m_sounds.clear();
    clickKey(m_window.get(), Qt::Key_Return);
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Insufficient balance"));
    QCOMPARE(statusColour(), QColor(Qt::red));
    QCOMPARE(formText("lblStatus"), QStringLiteral("Insufficient balance"));
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
    QVERIFY(!form("BtnCommit")->isVisible());
    QVERIFY(!timer("tmrTimeoutSlideDown")->isActive());

    // Escape clears the amount first; the card stays on screen.
    clickKey(m_window.get(), Qt::Key_Escape);
    QCOMPARE(amount->text(), QString());
    QVERIFY(window.transactionForm()->isVisible());
    QVERIFY(shown("pnlCustomer"));
    QCOMPARE(window.cardLookup()->card().CardNumber, 100001);

    // Digits, Enter for Ok, Enter again to commit.
    QTest::keyClicks(amount, QStringLiteral("50"));
    clickKey(m_window.get(), Qt::Key_Return);
    QVERIFY(form("BtnCommit")->isVisible());
    clickKey(m_window.get(), Qt::Key_Return);
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Transaction completed"));
    QCOMPARE(formText("edtBalance"), QStringLiteral("1200"));
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1200"));
    QCOMPARE(formText("lblAction"), QStringLiteral("Subtracted"));

    // With the amount field gone, Escape cancels.
    clickKey(m_window.get(), Qt::Key_Escape);
    QVERIFY(!window.transactionForm()->isVisible());
    QCOMPARE(window.cardLookup()->card().CardNumber, 0);
    QVERIFY(timer("tmrSlideDown")->isActive());
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1200"));

    // The company card is subtract only: plus presses no hidden button.
    readCard(QStringLiteral("2201000006"));
    QTest::mouseClick(form<QLineEdit>("edtInput"), Qt::LeftButton);
    QVERIFY(window.amountMode());
    clickKey(m_window.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(!window.transactionForm()->addMode());
}

void MainWindowTest::bookingNotMadeWhileTheServiceIsStopped()
{
    RunningCentral stopping;
    TfrmMain &window = startAgainst(stopping);
    m_clock->setNow(QDateTime::currentDateTime());
    readCard(QStringLiteral("2201000001"));
    stopping.stop();
    pressOnForm({"btn2", "btn5", "btnOk", "BtnCommit"});
    const QString notMade = QStringLiteral("No connection: the transaction was not made.");
    QCOMPARE(fieldText("lblStatus"), notMade);
    QCOMPARE(statusColour(), QColor(Qt::red));
    QCOMPARE(formText("lblStatus"), notMade);
    // Nothing was booked: no result, no receipt, no slide-down; the same booking can be committed again.
    QVERIFY(!form("pnlResult")->isVisible());
    QVERIFY(!QFile::exists(receiptFile()));
    QVERIFY(!timer("tmrTimeoutSlideDown")->isActive());
    QVERIFY(form("BtnCommit")->isVisible() && form("BtnCommit")->isEnabled());
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1250"));
    QVERIFY(!window.transactionForm()->busy());
}

void MainWindowTest::bookingWithoutReplyShowsUntilChecked()
{
    RunningCentral central;
    const std::string money = "inputpoints=2\r\n";
    // The notices about this terminal's bookings that went without a reply, since the last look.
    const auto notices = [] {
        QStringList texts;
        for (const framework::DialogRequest &r : TPDialog::recentRequests())
            if (r.text.startsWith(QStringLiteral("A booking got no reply")))
                texts << r.text;
        TPDialog::clearRecentRequests();
        return texts;
    };

    // A booking with its reply leaves nothing to show, at its card's next lookup or at the next start.
    startAgainst(central, money);
    m_clock->setNow(QDateTime::currentDateTime());
    readCard(QStringLiteral("2201000002"));
    pressOnForm({"btn1", "btn0", "btn0", "btnOk", "BtnCommit"});
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Transaction completed"));
    readCard(QStringLiteral("2201000002"));
    m_window.reset();
    {
        // The service takes the request and the connection goes down before its reply.
        protocol::testing::DroppingFront front(central.host(), "Transact11");
        startAgainst(central, money, front.host());
        QCOMPARE(notices(), QStringList());
        m_clock->setNow(QDateTime::currentDateTime());
        readCard(QStringLiteral("2201000001"));
        pressOnForm({"btn2", "btn5", "btn0", "btn0", "btnOk", "BtnCommit"});
        QCOMPARE(front.dropped(), 1);
        QCOMPARE(fieldText("lblStatus"),
                 QStringLiteral("No reply from the server: the outcome is unknown. Check the balance before booking again."));
        QCOMPARE(notices(), QStringList());

        // The card's next lookup shows what was sent; not yet checked, it stays.
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        TPDialog::setNextAnswer(framework::mrNo);
        readCard(QStringLiteral("2201000001"));
        const QString sent = QStringLiteral("Card 100001 - add \u20ac 25,00 - ")
            + m_clock->localNow().toString(QStringLiteral("d-M-yyyy hh:mm"));
        const QStringList atLookup = notices();
        QCOMPARE(atLookup.size(), 1);
        QVERIFY2(atLookup[0].contains(sent), qPrintable(atLookup[0]));
        QVERIFY(fieldText("lblStatus") != QStringLiteral("Transaction completed"));
        // Another card has nothing to show.
        readCard(QStringLiteral("2201000002"));
        QCOMPARE(notices(), QStringList());
        m_window.reset();
    }

    // The next start shows it as well, until the staff confirm they have checked it; nothing was resent.
    TPDialog::setNextAnswer(framework::mrOk);
    startAgainst(central, money);
    const QStringList atStart = notices();
    QCOMPARE(atStart.size(), 1);
    QVERIFY2(atStart[0].contains(QStringLiteral("Card 100001 - add")), qPrintable(atStart[0]));
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(notices(), QStringList());
    m_window.reset();
    startAgainst(central);
    QCOMPARE(notices(), QStringList());
}

void MainWindowTest::unwritableJournalWarnsOnceAndBookingsGoOn()
{
    RunningCentral central;
    QVERIFY(QDir().mkpath(m_folder->root() + QStringLiteral("/db/journal.sqlite"))); // a folder in its place
    TPDialog::setNextAnswer(framework::mrOk);
    startAgainst(central);
    m_clock->setNow(QDateTime::currentDateTime());
    for (const char *card : {"2201000001", "2201000002"}) {
        readCard(QString::fromLatin1(card));
        pressOnForm({"btn5", "btnOk", "BtnCommit"});
        QCOMPARE(fieldText("lblStatus"), QStringLiteral("Transaction completed"));
    }
    QStringList warnings;
    for (const framework::DialogRequest &r : TPDialog::recentRequests())
        if (r.text.startsWith(QStringLiteral("The booking journal cannot be written.")))
            warnings << r.text;
    QCOMPARE(warnings.size(), 1);
    QVERIFY(trace().contains(QStringLiteral("Booking journal: not opened")));
}

void MainWindowTest::receiptCarriesTheHoldersName()
{
    const transactions::ReceiptBooking booking{QDateTime(QDate(2024, 3, 14), QTime(10, 5)), 42, false, true, 1250, 500,
                                               500, 750};
    terminal::CardRecord card;
    card.customer = terminal::CustomerData{};
    card.customer->name = QStringLiteral("Vries");
    card.customer->nameAdd = QStringLiteral("de");
    card.customer->firstLetters = QStringLiteral("J.");
    card.customer->firstName = QStringLiteral("Jan");
    const devices::BookingReceipt receipt = terminal::bookingReceipt(booking, card, QStringLiteral("ref 7"));
    QCOMPARE(receipt.cardNumber, 42LL);
    QVERIFY(!receipt.add);
    QVERIFY(receipt.balanceIsMoney);
    QCOMPARE(receipt.oldBalance, 1250LL);
    QCOMPARE(receipt.bookedValue, 500LL);
    QCOMPARE(receipt.note, QStringLiteral("ref 7"));
    QCOMPARE(devices::receiptHolderName(receipt), QStringLiteral("Jan de Vries"));
    // A card without a named holder prints no name.
    QVERIFY(devices::receiptHolderName(terminal::bookingReceipt(booking, terminal::CardRecord{}, {})).isEmpty());
}

// ------------------------------------------------------------------ customer panel keys

void MainWindowTest::tabLeavesThePhoneFields()
{
    TfrmMain &window = startAgainst(*m_central);
    readCard(QStringLiteral("2201000002"));
    auto *phone = child<QLineEdit>("edtPhone");
    auto *mobile = child<QLineEdit>("edtMobile");
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("06-12"));
    QCOMPARE(phone->text(), QStringLiteral("0612"));
    clickKey(m_window.get(), Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), mobile);
    clickKey(m_window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(window.focusWidget(), phone);
    QCOMPARE(phone->text(), QStringLiteral("0612"));
}

void MainWindowTest::keyboardReturnsToTheLastFocusedCustomerField()
{
    TfrmMain &window = startAgainst(*m_central);
    readCard(QStringLiteral("2201000002"));
    auto *city = child<QLineEdit>("edtCity");
    city->setFocus();
    // The keyboard button takes the focus as it is pressed; showing the keyboard gives it back.
    child<QToolButton>("btnKeyboard")->setFocus();
    child<QToolButton>("btnKeyboard")->click();
    QVERIFY(child<terminal::OnScreenKeyboard>("pnlKeyboard")->isVisible());
    QCOMPARE(window.focusWidget(), city);
}

// ------------------------------------------------------------------ transactions

void MainWindowTest::loyaltyCardBooksNoGiftCardType()
{
    RunningCentral central;
    startAgainst(central);
    m_clock->setNow(QDateTime::currentDateTime());
    readCard(QStringLiteral("2201000001"));
    pressOnForm({"btn5", "btn0", "btn0", "btnOk", "BtnCommit"});
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Transaction completed"));
    const std::vector<central::BookingBlock> bookings = recordedBookings(central);
    QCOMPARE(bookings.size(), 1u);
    QCOMPARE(bookings[0].cardNumber, 100001LL);
    QCOMPARE(bookings[0].giftCardType, -1); // sent as "-1": a loyalty card has no gift-card type
}

void MainWindowTest::cardScannedUnderTheCommitButtonBooksNothing()
{
    RunningCentral central;
    TfrmMain &window = startAgainst(central);
    m_clock->setNow(QDateTime::currentDateTime());
    readCard(QStringLiteral("2201000001")); // 1250 points
    pressOnForm({"btn5", "btn0", "btn0", "btnOk"});
    QVERIFY(form("BtnCommit")->isVisible());
    QCOMPARE(window.focusWidget(), form<QLineEdit>("edtInput"));

    // The next customer's card at the wedge reader: its digits and its Enter, key by key to
    // whatever has the focus.
    for (const QChar c : QStringLiteral("2201000002"))
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, c.toLatin1());
    clickKey(&window, Qt::Key_Return);

    QVERIFY(recordedBookings(central).empty());
    QVERIFY(!form("BtnCommit")->isVisible());
    QVERIFY(!form("pnlFTP")->isEnabled());
    QCOMPARE(fieldText("lblStatus"), QStringLiteral("Input is too big. Remove card"));
    QVERIFY(!timer("tmrTimeoutSlideDown")->isActive());
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1250"));
    QVERIFY(form("pnlFTP")->isEnabled());
}

void MainWindowTest::giftAndSpecialCardsHeadTheFormWithTheirBalance()
{
    RunningCentral central;
    {
        // A company card of the project that shows company cards on their own panel.
        central::Store store(central.databasePath());
        store.transact([&store] {
            store.addProject("300002", "Demo Club", 1, {});
            central::CardRecord card;
            card.cardNumber = 300001;
            card.projectCode = "300002";
            card.cardCode = "3000020001";
            card.cardType = central::kCompanyCard;
            card.balance = 4200;
            card.transactionCount = 2;
            store.addCard(card);
        });
    }
    TfrmMain &window = startAgainst(central);
    window.settings().CurrencyDisplay = true;
    window.settings().SW_CANREUSEGIFTCARD = true;
    window.settings().SW_CANCONVERTGIFTCARD = true;
    window.settings().GIFTCARDORGREQ = false;

    // A used gift card: topped up again, or converted into a loyalty card.
    readCard(QStringLiteral("2201000008"));
    QVERIFY(shown("pnlGiftCard"));
    QCOMPARE(formText("lblHeader"), QStringLiteral("Balance: \u20ac 0,00"));
    QVERIFY(form("btnConvertGiftCard")->isVisible());
    QCOMPARE(form<QPushButton>("btnConvertGiftCard")->text(), QStringLiteral("Convert gift card to loyalty card"));
    pressOnForm({"btn1"}); // an amount: a top-up
    QVERIFY(!form("btnConvertGiftCard")->isVisible());
    pressOnForm({"btnClear"});

    // A gift card with credit; nothing to convert.
    readCard(QStringLiteral("2201000010"));
    QCOMPARE(formText("lblHeader"), QStringLiteral("Balance: \u20ac 20,00"));
    QVERIFY(!form("btnConvertGiftCard")->isVisible());

    // Without currency display a gift card's header stays empty.
    window.settings().CurrencyDisplay = false;
    readCard(QStringLiteral("2201000010"));
    QCOMPARE(formText("lblHeader"), QString());

    window.settings().ProjectCode = "300002";
    readCard(QStringLiteral("3000020001"));
    QVERIFY(shown("pnlSpecial"));
    QVERIFY(window.transactionForm()->isVisible());
    QCOMPARE(formText("lblHeader"), QStringLiteral("Balance: 4200"));
}

// ------------------------------------------------------------------ mends

void MainWindowTest::keyBMakesTheCardPrinterTheDefaultPrinter()
{
    const QString zebra = QStringLiteral("Zebra ZXP Series 1 USB Card Printer");
    m_printers = std::make_shared<FakeCatalog>(std::vector<std::pair<QString, int>>{{QStringLiteral("Receipt 80"), 800},
                                                                                    {zebra, 540}});
    const auto gestureThenB = [this] {
        QTest::mouseClick(child<QLabel>("lblTitle"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>("lblClock"), Qt::LeftButton);
        clickKey(m_window.get(), Qt::Key_B);
    };
    TerminalSettings settings = demoSettings();
    settings.ProjectCode = "130411";
    settings.printer = QStringLiteral("Receipt 80");
    TfrmMain &window = start(settings);
    gestureThenB();
    QCOMPARE(m_printCommands->commands, (QList<devices::ProcessCommand>{devices::defaultPrinterCommand(zebra)}));
    // The receipt printer is not the card printer.
    QCOMPARE(window.settings().printer, QStringLiteral("Receipt 80"));

    // Other projects: B breaks the gesture and nothing runs.
    m_window.reset();
    m_printCommands->commands.clear();
    start();
    gestureThenB();
    QVERIFY(m_printCommands->commands.isEmpty());
}

void MainWindowTest::serviceTextsShowAsTheyStand()
{
    const QString markup = QStringLiteral("<b>x</b>");
    TerminalSettings settings = demoSettings();
    settings.title = markup;
    TfrmMain &window = start(settings);
    window.showRefusal(markup);
    auto *status = child<QLabel>("lblStatus");
    QCOMPARE(status->text(), markup);
    QVERIFY(drawnAsItStands(status));
    auto *title = child<QLabel>("lblTitle");
    QCOMPARE(title->text(), markup);
    QVERIFY(drawnAsItStands(title));

    // A message dialog with the service's text.
    whenShown<framework::TfrmDialog>([markup](framework::TfrmDialog *dialog) {
        const QString shown = dialog->findChild<QTextEdit *>(QStringLiteral("memText"))->toPlainText();
        QVERIFY2(shown.endsWith(markup), qPrintable(shown));
        dialog->closeWithResult(framework::mrOk);
    });
    QCOMPARE(TPDialog::Message(markup), int(framework::mrOk));
}

void MainWindowTest::error1025MinimisesBeforeTheEnd()
{
    struct Case {
        StartupOutcome::Status status;
        bool minimised;
    };
    for (const Case c : {Case{StartupOutcome::Status::SettingsFailed, true},
                         Case{StartupOutcome::Status::InvalidProject, false}}) {
        bool minimisedAtTheEnd = false;
        m_startup = [c] {
            StartupOutcome outcome;
            outcome.status = c.status;
            outcome.message = QStringLiteral("Invalid project or connection error.");
            return outcome;
        };
        TPDialog::setNextAnswer(framework::mrOk);
        MainWindowEnvironment env(terminal::ProgramFolder(m_folder->root()));
        env.startup = m_startup;
        env.clock = m_clock;
        env.endCameraReader = [] {};
        TfrmMain *window = nullptr;
        env.endProgram = [&window, &minimisedAtTheEnd](int) { minimisedAtTheEnd = window->isMinimized(); };
        m_window = std::make_unique<TfrmMain>(std::move(env));
        window = m_window.get();
        window->show();
        expire(timer("tmrStart"));
        QCOMPARE(TPDialog::recentRequests().last().text, QStringLiteral("Invalid project or connection error."));
        QCOMPARE(minimisedAtTheEnd, c.minimised);
        m_window.reset();
    }
}

void MainWindowTest::anonymousHolderPrintsAsNN()
{
    const transactions::ReceiptBooking booking{QDateTime(QDate(2024, 3, 14), QTime(10, 5)), 42, true, false, 500, 100,
                                               100, 600};
    terminal::CardRecord card;
    card.anonymous = true;
    QCOMPARE(devices::receiptHolderName(terminal::bookingReceipt(booking, card, {})), QStringLiteral("NN"));
}

void MainWindowTest::unreadableSettingsFileIsLeftAsItWas()
{
    TfrmMain &window = start();
    const std::string station = m_folder->readSettings();
    m_folder->lockSettings();
    {
        const terminal::testing::WithoutPermissionOverride asTheTerminal;
        TPDialog::setNextAnswer(framework::mrOk);
        child<QToolButton>("btnSound")->click();
        TPDialog::setNextAnswer(framework::mrOk);
        window.ProgramEnd();
    }
    QCOMPARE(m_folder->readSettings(), station);
    const QList<framework::DialogRequest> requests = TPDialog::recentRequests();
    QCOMPARE(requests.size(), 2);
    for (const framework::DialogRequest &request : requests)
        QVERIFY2(request.text.contains(QStringLiteral("cannot be read")), qPrintable(request.text));
}

// ------------------------------------------------------------------ unknown outcomes

void MainWindowTest::unknownOutcomeFreesTheWindowAtOnce_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("cancel button") << QStringLiteral("cancel");
    QTest::newRow("next card at the reader") << QStringLiteral("card");
}

void MainWindowTest::unknownOutcomeFreesTheWindowAtOnce()
{
    QFETCH(QString, leave);
    RunningCentral central;
    // The line breaks after a booking request went out: the service never sees it, the
    // terminal cannot know that.
    protocol::testing::DroppingFront relay(central.host(), "/Transact11.dll");
    TfrmMain &window = startAgainst(central, {}, relay.host());
    m_clock->setNow(QDateTime::currentDateTime());
    readCard(QStringLiteral("2201000001")); // 1250 points
    pressOnForm({"btn5", "btn0", "btn0", "btnOk", "BtnCommit"});

    const QString unknown =
        QStringLiteral("No reply from the server: the outcome is unknown. Check the balance before booking again.");
    QCOMPARE(fieldText("lblStatus"), unknown);
    QCOMPARE(statusColour(), QColor(Qt::red));
    QVERIFY(!form("pnlResult")->isVisible());
    QVERIFY(!timer("tmrTimeoutSlideDown")->isActive());
    const auto bookingRequests = [&relay] { return relay.dropped(); };
    QCOMPARE(bookingRequests(), 1);

    // That booking stays locked: neither the commit button nor Enter sends it again.
    QVERIFY(form("BtnCommit")->isVisible() && !form("BtnCommit")->isEnabled());
    pressOnForm({"BtnCommit"});
    clickKey(&window, Qt::Key_Return);
    QCOMPARE(bookingRequests(), 1);
    QCOMPARE(fieldText("lblStatus"), unknown);

    // The staff leave it at once, without waiting for the time-out.
    if (leave == QLatin1String("escape")) {
        clickKey(&window, Qt::Key_Escape);
    } else if (leave == QLatin1String("cancel")) {
        QVERIFY(shown("btnCancel"));
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
    } else {
        // The next card at the wedge reader, key by key to whatever has the focus, after the
        // key-input period of the Enter above.
        expire(timer("KeyInputTimer"));
        for (const QChar c : QStringLiteral("2201000002"))
            QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, c.toLatin1());
        clickKey(&window, Qt::Key_Return);
        expire(timer("KeyInputTimer"));
        QCOMPARE(window.cardLookup()->card().CardNumber, 100002);
        QVERIFY(window.transactionForm()->isVisible());
        QVERIFY(form("pnlFTP")->isEnabled());
        QVERIFY(!form("BtnCommit")->isVisible());
        const transactions::AmountEntry &entry = window.transactionForm()->entry();
        QCOMPARE(entry.text(), transactions::AmountEntry::emptyText(entry.mode()));
    }
    if (leave != QLatin1String("card")) {
        QVERIFY(!window.transactionForm()->isVisible());
        QCOMPARE(window.cardLookup()->card().CardNumber, 0);
        QVERIFY(timer("tmrSlideDown")->isActive());
    }
    QVERIFY(!window.transactionForm()->busy());

    // The card looked up again shows what the service holds, and books normally; the lookup
    // first names the booking whose outcome was unknown, and the staff say they have checked it.
    TPDialog::setNextAnswer(framework::mrOk);
    readCard(QStringLiteral("2201000001"));
    QCOMPARE(fieldText("edtBalance"), QStringLiteral("1250"));
    QVERIFY(form("pnlFTP")->isEnabled());
    QVERIFY(!form("BtnCommit")->isVisible());
    QVERIFY(recordedBookings(central).empty());
}

QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
