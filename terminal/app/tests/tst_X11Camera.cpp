// Camera mode end to end on a real X display (run by xvfb-run-test.sh): the terminal starts the
// real camera reader program on a folder of frames showing a card's QR code; the reader decodes
// it and sends it over the messenger, and the terminal shows that card's customer. The window
// runs against the seeded reference service on loopback.
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"

#include <CameraReaderControl.h>
#include <CodeFrames.h>
#include <ReaderLauncher.h>
#include <RunningCentral.h>
#include <TestSupport.h>

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using central::testing::RunningCentral;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

constexpr char kStationFile[] = "ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\n";
constexpr int kLookupWaitMs = 20000;

} // namespace

class X11CameraTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "run on an X display through xvfb-run-test.sh (QT_QPA_PLATFORM=xcb)");
        m_central = std::make_unique<RunningCentral>();
    }

    void aCardShownToTheCameraBringsUpItsCustomer()
    {
        // Frames of the demo card's QR code, as a phone would show it.
        QTemporaryDir frames;
        QString error;
        const QImage frame = reader::frames::codeFrame({QStringLiteral("2201000001")}, &error);
        QVERIFY2(!frame.isNull(), qPrintable(error));
        for (int i = 0; i < 3; ++i)
            QVERIFY(frame.save(frames.filePath(QStringLiteral("frame-%1.png").arg(i))));

        ProgramFolderFixture folder;
        protocol::testing::writeDeploymentFile(terminal::ProgramFolder(folder.root()).deploymentFile().toStdString(),
                                               m_central->deploymentText());
        const std::string receipt = (folder.root() + QStringLiteral("/receipt.pdf")).toStdString();
        folder.writeSettings(kStationFile + ("printer=" + receipt + "\r\n") + "[Input]\r\nCamScanner=1\r\n");

        const QString name = QStringLiteral("Scanner-x11test-%1").arg(getpid());
        const QStringList arguments{QStringLiteral("--frames"), frames.path(), QStringLiteral("--messenger-name"), name};
        auto window = terminal::testing::startShopTerminal(
            folder.root(), std::make_shared<ManualClock>(QDateTime::currentDateTime()), {},
            [&](terminal::MainWindowEnvironment &env) {
                env.cameraReaderName = name;
                env.readerLauncher = [arguments] {
                    return std::make_unique<messenger::ProcessReaderLauncher>(QStringLiteral(LENSREADER_PROGRAM),
                                                                              arguments);
                };
            });
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->cameraReader());

        // The reader's window comes up beside the terminal and the code arrives as a scan.
        QTRY_COMPARE_WITH_TIMEOUT(welcome(*window), QStringLiteral("Jan de Vries"), kLookupWaitMs);
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Scanner$")});
        QVERIFY(search.waitForFinished(10000));
        QVERIFY2(!search.readAllStandardOutput().trimmed().isEmpty(), "no window titled Scanner");

        // The terminal's end ends the reader: nobody listens under its name any more.
        QVERIFY(!noReaderListens(name));
        window->ProgramEnd();
        window.reset();
        framework::setMainWindow(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(noReaderListens(name), 5000);
    }

private:
    static QString welcome(const TfrmMain &window)
    {
        auto *label = window.findChild<QLabel *>(QStringLiteral("lblWelcome"));
        return label ? label->text() : QString();
    }
    static bool noReaderListens(const QString &name)
    {
        messenger::TDTMessager probe;
        return !probe.isPresent(name);
    }

    std::unique_ptr<RunningCentral> m_central;
};

QTEST_MAIN(X11CameraTest)
#include "tst_X11Camera.moc"
