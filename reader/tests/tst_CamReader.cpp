// The reader's logic against a camera double and a real settings file: which camera starts,
// what each command of the terminal does, and what goes back.
#include "FakeFrameSource.h"

#include <CamReader.h>
#include <CamScannerSettings.h>
#include <FrameLoop.h>
#include <IniFile.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using reader::CamReader;
using reader::CamScannerSettings;
using reader::FrameLoop;

namespace {

// Builds the names the fake source reports, "Camera 0" up to "Camera count-1", so a test can
// expect "choose Camera N" in the log; a count of 0 gives an empty list, which is the no-camera
// case.
QStringList cameras(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Camera %1").arg(i);
    return names;
}

// One reader with everything it talks to; `log` collects the camera's steps and the replies in
// the order they happen.
struct Rig {
    // The temporary folder holds the settings file and goes away with the rig, so each test starts
    // without a stored camera unless it writes one.
    QTemporaryDir dir;
    QStringList log;
    // What the reply function hands back to the reader; a test sets it to false to act as if no
    // terminal were known yet, and SendData then returns false.
    bool terminalKnown = true;
    // The tests move it to FrameLoop::kPauseMs before delivering a frame, because until then the
    // loop neither shows nor decodes anything.
    qint64 now = 0; // the frame loop's clock
    // Members are destroyed in reverse order, so the reader goes first, before the loop, settings
    // and source it was given references to.
    std::unique_ptr<FakeFrameSource> source;
    std::unique_ptr<CamScannerSettings> settings;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<CamReader> reader;

    explicit Rig(int cameraCount, const QByteArray &settingsText = {})
    {
        // The file lies in a "Settings" subfolder that does not exist yet; makeFolder creates it.
        const QString file = dir.filePath(QStringLiteral("Settings/settings.ini"));
        settings = std::make_unique<CamScannerSettings>(file);
        settings->makeFolder(); // as at start-up
        // A null QByteArray means no file at all (the "no file" row); any other text is written
        // byte for byte, so a row controls case, line ends and spacing.
        if (!settingsText.isNull()) {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(settingsText);
        }
        // The source writes its steps to the same list the replies go to, so one list shows the
        // order of both.
        source = std::make_unique<FakeFrameSource>(cameras(cameraCount), &log);
        // The decoder ignores the frame and always answers the same QR code, so every decode gives
        // "6001234567"; the clock reads `now` through `this`, so later changes to it take effect.
        loop = std::make_unique<FrameLoop>(
            [](const QImage &) { return reader::ScanResult{QStringLiteral("6001234567"), QStringLiteral("QRCode")}; },
            [this] { return now; });
        // Each text the reader sends is logged as "reply <text>", and the reader gets
        // terminalKnown back as the result of the send.
        reader = std::make_unique<CamReader>(*source, *settings, *loop, [this](const QString &text) {
            log << QStringLiteral("reply ") + text;
            return terminalKnown;
        });
    }

    // Loads the file again from disk rather than asking CamScannerSettings, so a test sees what
    // was really written; it gives nullopt when the file cannot be loaded or has no such key.
    std::optional<std::string> storedDevice() const
    {
        const auto ini = protocol::IniFile::load(dir.filePath(QStringLiteral("Settings/settings.ini")).toStdString());
        return ini ? ini->value("CamScanner", "CurrentDevice") : std::nullopt;
    }
};

} // namespace

class tst_CamReader : public QObject
{
    Q_OBJECT

private slots:
    void startCamChoosesTheStoredCamera_data();
    void startCamChoosesTheStoredCamera();
    void commandsOfTheTerminal();
    void withoutCameraOnlyTheMessage();
    void clickAndPickInTheWindow();
    void readCodeGoesToTheTerminal();
    void hiddenReaderReadsNothing();
    void settingsThatCannotBeWrittenChangeNothing();
};

// Each row gives the camera count, the raw settings text and the index StartCam must select;
// CurrentDevice=2 with three cameras selects Camera 2, while with two cameras index 2 is out of
// range and Camera 0 is taken.
void tst_CamReader::startCamChoosesTheStoredCamera_data()
{
    QTest::addColumn<int>("cameraCount");
    QTest::addColumn<QByteArray>("settingsText");
    QTest::addColumn<int>("selected");

    QTest::newRow("2 of three cameras") << 3 << QByteArray("[CamScanner]\nCurrentDevice=2\n") << 2;
    QTest::newRow("2 of two cameras") << 2 << QByteArray("[CamScanner]\nCurrentDevice=2\n") << 0;
    // Section and key are matched without regard to case, and CRLF line ends and spaces around "="
    // are accepted.
    QTest::newRow("1 of two cameras") << 2 << QByteArray("[camscanner]\r\ncurrentdevice = 1\r\n") << 1;
    // A missing file, a non-number, a negative index and a key in another section all fall back to
    // camera 0.
    QTest::newRow("no file") << 2 << QByteArray() << 0;
    QTest::newRow("not a number") << 2 << QByteArray("[CamScanner]\nCurrentDevice=first\n") << 0;
    QTest::newRow("below 0") << 2 << QByteArray("[CamScanner]\nCurrentDevice=-1\n") << 0;
    QTest::newRow("another section") << 2 << QByteArray("[Other]\nCurrentDevice=1\n") << 0;
}

void tst_CamReader::startCamChoosesTheStoredCamera()
{
    QFETCH(int, cameraCount);
    QFETCH(QByteArray, settingsText);
    QFETCH(int, selected);

    Rig rig(cameraCount, settingsText);
    // The spy is made before StartCam so that its one selectionChanged, carrying index and name,
    // is caught.
    QSignalSpy selection(rig.reader.get(), &CamReader::selectionChanged);
    rig.reader->StartCam();

    const QString name = QStringLiteral("Camera %1").arg(selected);
    // With the camera stopped, StartCam logs only choose and start, with no stop before them.
    QCOMPARE(rig.log, (QStringList{u"choose "_s + name, u"start"_s}));
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection.first().at(0).toInt(), selected);
    QCOMPARE(selection.first().at(1).toString(), name);
    // The chosen index is written back even when it came from the fallback, so the "2 of two
    // cameras" row leaves CurrentDevice=0.
    QCOMPARE(rig.storedDevice(), std::to_string(selected));
}

void tst_CamReader::commandsOfTheTerminal()
{
    Rig rig(1);
    QSignalSpy shows(rig.reader.get(), &CamReader::showRequested);
    QSignalSpy hides(rig.reader.get(), &CamReader::hideRequested);
    QSignalSpy ends(rig.reader.get(), &CamReader::endRequested);
    QSignalSpy messages(rig.reader.get(), &CamReader::messageRequested);

    // Each "strtCam" is answered first and starts the camera anew.
    rig.reader->receive(QStringLiteral("strtCam"));
    // The second start stops the running camera before choosing again, and in both cases "reply
    // startOk" is logged before any camera step.
    rig.reader->receive(QStringLiteral("strtCam"));
    QCOMPARE(rig.log, (QStringList{u"reply startOk"_s, u"choose Camera 0"_s, u"start"_s, u"reply startOk"_s, u"stop"_s,
                                   u"choose Camera 0"_s, u"start"_s}));

    rig.log.clear();
    rig.reader->receive(QStringLiteral("hideCam"));
    // hideCam only emits hideRequested; the source gets no step, as the log below shows.
    QVERIFY(rig.reader->cameraActive()); // hidden, still scanning
    rig.reader->receive(QStringLiteral("showCam"));
    rig.reader->receive(QStringLiteral("stopCam"));
    // A second stopCam finds the camera stopped and logs nothing, so a single "stop" remains.
    rig.reader->receive(QStringLiteral("stopCam"));
    QCOMPARE(rig.log, QStringList{u"stop"_s});
    QCOMPARE(hides.size(), 1);
    QCOMPARE(shows.size(), 1);

    // Texts that are no command for the reader, its own answer among them; case counts.
    for (const char *text : {"startOk", "STRTCAM", "", "6001234567"})
        rig.reader->receive(QString::fromLatin1(text));
    // Each of the four texts gives one "command unknown: <text>" message and no reply or camera
    // step; the empty text leaves nothing after the colon and space.
    QCOMPARE(messages.size(), 4);
    QCOMPARE(messages.at(0).first().toString(), QStringLiteral("command unknown: startOk"));
    QCOMPARE(messages.at(2).first().toString(), QStringLiteral("command unknown: "));
    QCOMPARE(rig.log, QStringList{u"stop"_s});

    // The camera is started again so that killCam has something to stop.
    rig.reader->receive(QStringLiteral("strtCam"));
    rig.log.clear();
    rig.reader->receive(QStringLiteral("killCam"));
    // killCam stops the camera and emits endRequested once, without sending a reply.
    QCOMPARE(rig.log, QStringList{u"stop"_s});
    QCOMPARE(ends.size(), 1);
}

void tst_CamReader::withoutCameraOnlyTheMessage()
{
    // With zero cameras, strtCam still answers startOk, but neither it nor toggleCamera gives the
    // source a step; each posts a message, and the first is "No camera found!".
    Rig rig(0);
    QSignalSpy messages(rig.reader.get(), &CamReader::messageRequested);
    rig.reader->receive(QStringLiteral("strtCam"));
    rig.reader->toggleCamera();
    QCOMPARE(rig.log, QStringList{u"reply startOk"_s});
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.first().first().toString(), QStringLiteral("No camera found!"));
}

void tst_CamReader::clickAndPickInTheWindow()
{
    // toggleCamera starts the stored camera when stopped and stops it when running.
    Rig rig(3, "[CamScanner]\nCurrentDevice=1\n");
    rig.reader->toggleCamera();
    rig.reader->toggleCamera();
    QCOMPARE(rig.log, (QStringList{u"choose Camera 1"_s, u"start"_s, u"stop"_s}));

    // A pick in the list starts that camera (running or not) and is what StartCam uses next.
    rig.log.clear();
    // A pick chooses and starts Camera 2 at once and stores index 2.
    rig.reader->applySelection(2);
    rig.reader->applySelection(7); // not in the list: nothing
    rig.reader->toggleCamera();
    rig.reader->toggleCamera();
    // The next start after the pick uses Camera 2, which is read back from the stored setting.
    QCOMPARE(rig.log, (QStringList{u"choose Camera 2"_s, u"start"_s, u"stop"_s, u"choose Camera 2"_s, u"start"_s}));
    QCOMPARE(rig.storedDevice(), std::string("2"));
}

void tst_CamReader::readCodeGoesToTheTerminal()
{
    Rig rig(1);
    rig.reader->StartCam();
    // Moving the clock to kPauseMs ends the loop's opening wait, so the next frame is both shown
    // and decoded.
    rig.now = FrameLoop::kPauseMs;
    QSignalSpy shown(rig.reader.get(), &CamReader::frameShown);
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::white);
    rig.source->deliver(frame);
    // frameShown has fired by the time deliver returns, but the reply comes later and is waited
    // for with QTRY_VERIFY.
    QCOMPARE(shown.size(), 1);
    QTRY_VERIFY(rig.log.contains(QStringLiteral("reply 6001234567")));

    // Before any message the terminal is unknown: the text goes nowhere.
    rig.terminalKnown = false;
    // SendData returns what the reply function returned, here false.
    QVERIFY(!rig.reader->SendData(QStringLiteral("6001234567")));
}

// While the terminal shows a card the reader is hidden: a code left in view is not read (and
// sent) again; shown again, it reads.
void tst_CamReader::hiddenReaderReadsNothing()
{
    Rig rig(1);
    rig.reader->StartCam();
    rig.now = FrameLoop::kPauseMs;
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::white);
    // hideCam comes after StartCam, so the camera is running while the reader is hidden.
    rig.reader->receive(QStringLiteral("hideCam"));
    rig.log.clear();
    for (int i = 0; i < 5; ++i) {
        // Each round moves the clock on by two pauses, so no pause can be the reason nothing is
        // sent; only the hiding is.
        rig.now += 2 * FrameLoop::kPauseMs;
        rig.source->deliver(frame);
        // Waits until no decode is in flight before the next frame, so a late reply would already
        // be in the log when it is checked.
        QTRY_VERIFY(!rig.loop->scanInProgress());
    }
    QVERIFY(rig.log.isEmpty());
    rig.reader->receive(QStringLiteral("showCam"));
    // The clock is already past any pause, so this first frame after showCam is read and answered.
    rig.source->deliver(frame);
    QTRY_VERIFY(rig.log.contains(QStringLiteral("reply 6001234567")));
}

void tst_CamReader::settingsThatCannotBeWrittenChangeNothing()
{
    QTemporaryDir dir;
    // A file stands where the folder should be: the folder cannot be made, nor the file written.
    QFile blocker(dir.filePath(QStringLiteral("Settings")));
    // The file named "Settings" takes the path where the folder should be made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CamScannerSettings settings(dir.filePath(QStringLiteral("Settings/settings.ini")));
    // makeFolder reports the failure as a text, which must name the blocked folder.
    const QString error = settings.makeFolder();
    QVERIFY2(error.contains(dir.filePath(QStringLiteral("Settings"))), qPrintable(error));

    QStringList log;
    FakeFrameSource source(cameras(2), &log);
    // This loop is given no clock and a decoder that never finds a code, since no frame is
    // delivered here.
    FrameLoop loop([](const QImage &) { return std::nullopt; });
    // An empty reply function, because nothing in this test sends a reply.
    CamReader reader(source, settings, loop, {});
    // The choice cannot be saved, yet the pick still chooses and starts Camera 1.
    reader.applySelection(1);
    QCOMPARE(log, (QStringList{u"choose Camera 1"_s, u"start"_s}));
}

QTEST_GUILESS_MAIN(tst_CamReader)
#include "tst_CamReader.moc"
