// Card printing, the photo panel and the about box on the main window of a shop's terminal
// against the seeded reference service.
#include "DemoShopCopy.h"
#include "ModalDriver.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <RunningCentral.h>
#include <Trace.h>

#include <TfrmAbout.h>
#include <TfrmPrinter.h>
#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>
#include <sounds/Sounds.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using central::testing::RunningCentral;
using framework::TPDialog;
using framework::testing::clickKey;
using framework::testing::whenShown;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;
using terminal::testing::sql;

class MainWindowDevicesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void printsTheHoldersNameOnACard();
    void photoPanelShowsTheCardsPhotoAndFollowsEditing();
    void aboutButtonShowsVersionAndSpace();

private:
    // The demo shop 220100 with these project settings.
    TfrmMain &start(const std::vector<std::pair<std::string, std::string>> &settings);
    // Looks a widget up by object name anywhere under the main window, cast to T. The photo test
    // relies on getting null before the panel exists.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return framework::testing::named<T>(m_window.get(), name);
    }
    // Escape comes before the card number, as the photo test also uses it to leave a card, so each
    // read starts from the same state whatever the previous step left open.
    void readJanDeVries()
    {
        clickKey(m_window.get(), Qt::Key_Escape);
        terminal::testing::typeCard(*m_window, QStringLiteral("2201000001"));
    }
    // The demonstration station prints to this PDF inside the temporary program folder, so each
    // slot reads only its own output.
    QString printFile() const { return m_folder->root() + QStringLiteral("/receipt.pdf"); }

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::unique_ptr<TfrmMain> m_window;
};

// Every slot gets a fresh reference service and program folder, so settings written by one test
// never reach the next.
void MainWindowDevicesTest::init()
{
    m_central = std::make_unique<RunningCentral>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    protocol::configureTrace({}, false);
    // Queued answers and the log of recent requests are static on TPDialog and outlive a window,
    // so both are emptied per slot; the printer test checks that log afterwards.
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
}

void MainWindowDevicesTest::cleanup()
{
    // The window is closed first, while the service and folder it was started against still exist.
    terminal::testing::closeShopTerminal(m_window);
    m_central.reset();
    m_folder.reset();
}

TfrmMain &MainWindowDevicesTest::start(const std::vector<std::pair<std::string, std::string>> &settings)
{
    // Each pair overwrites an existing row of project 220100 before the station starts, so the
    // window reads the new values at start-up; being an UPDATE, a key without a row is left
    // absent.
    for (const auto &[key, value] : settings)
        sql(*m_central, "UPDATE project_settings SET value = '" + value + "' WHERE project = '220100' AND key = '" + key
                            + "'");
    // The card printer is the station's printer= line, here the demonstration's PDF file.
    m_window = terminal::testing::startStation(*m_folder, *m_central, nullptr, "220100", "SHOP00001",
                                               std::make_shared<ManualClock>(QDateTime::currentDateTime()));
    return *m_window;
}

void MainWindowDevicesTest::printsTheHoldersNameOnACard()
{
    start({{"hascardprinter", "1"}, {"LanguageId", "0"}});
    QVERIFY(child<QToolButton>("btnPrint")->isVisible());
    QVERIFY(child<QToolButton>("btnPrinterSettings")->isVisible());
    // Removing the old file means the text read back can only come from the click below.
    QFile::remove(printFile());
    readJanDeVries();
    QTest::mouseClick(child<QToolButton>("btnPrint"), Qt::LeftButton);
    // The PDF is read right after the click with no wait, so printing here completes inside the
    // click.
    const QString text = devices::receipt_testing::pdfText(printFile());
    QVERIFY2(text.contains(QStringLiteral("Jan de Vries")), qPrintable(text));

    // The settings window opens from its button, in the station's language.
    whenShown<devices::TfrmPrinter>([](devices::TfrmPrinter *window) {
        QCOMPARE(window->caption(), QStringLiteral("Print instellingen"));
        window->footer()->press(framework::FooterButton::Cancel);
    });
    QTest::mouseClick(child<QToolButton>("btnPrinterSettings"), Qt::LeftButton);
    // Opening and cancelling the settings window raised no TPDialog message.
    QVERIFY(TPDialog::recentRequests().isEmpty());
}

void MainWindowDevicesTest::photoPanelShowsTheCardsPhotoAndFollowsEditing()
{
    // The panel does not exist until a card is read, and per the message below, webcam 1 means no
    // camera, so the capture button stays hidden.
    start({{"webcam", "1"}});
    QVERIFY(!child<QWidget>("pnlWebCam"));
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(QDir().mkpath(m_folder->root() + QStringLiteral("/images")));
    // The photo is placed where the panel loads this card's image from before the card is read.
    QVERIFY(picture.save(m_folder->root() + QStringLiteral("/images/img220100__100001.jpg")));

    readJanDeVries();
    auto *panel = child<QWidget>("pnlWebCam");
    QVERIFY(panel && panel->isVisible());
    QVERIFY(!panel->findChild<QLabel *>(QStringLiteral("imgCapture"))->pixmap().isNull());
    auto *remove = panel->findChild<QToolButton *>(QStringLiteral("btnDeleteImg"));
    // Deleting is offered but disabled until the card is put into editing.
    QVERIFY(remove->isVisible() && !remove->isEnabled());
    QVERIFY2(!panel->findChild<QToolButton *>(QStringLiteral("btnWebcam"))->isVisible(), "webcam 1: no camera");

    QTest::mouseClick(child<QPushButton>("btnEdit"), Qt::LeftButton);
    // QTRY polls while events run, since the enabled state can follow the click only after event
    // processing.
    QTRY_VERIFY(remove->isEnabled());
    QVERIFY(panel->findChild<QToolButton *>(QStringLiteral("btnBrowse"))->isEnabled());
    QTest::mouseClick(child<QPushButton>("btnCancelData"), Qt::LeftButton);
    QTRY_VERIFY(!remove->isEnabled());

    // Escape leaves the card; the panel is hidden, not destroyed, since the pointer is still used.
    clickKey(m_window.get(), Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
}

void MainWindowDevicesTest::aboutButtonShowsVersionAndSpace()
{
    start({{"LanguageId", "0"}});
    QString version;
    QString freeLabel;
    // The labels are read inside the handler because the about window is closed by the Escape
    // below.
    whenShown<about::TfrmAbout>([&](about::TfrmAbout *window) {
        version = window->findChild<QLabel *>(QStringLiteral("lblBuildinfo"))->text();
        freeLabel = window->findChild<QLabel *>(QStringLiteral("lbl_FreeSpace"))->text();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QToolButton>("btnCopyright"), Qt::LeftButton);
    QCOMPARE(version, QStringLiteral(STAMPWISE_VERSION));
    // Only the prefix is compared, as the free-space figure depends on the disk the test runs on.
    QVERIFY2(freeLabel.startsWith(QStringLiteral("Vrije ruimte (")), qPrintable(freeLabel));
}

QTEST_MAIN(MainWindowDevicesTest)
#include "tst_MainWindowDevices.moc"
