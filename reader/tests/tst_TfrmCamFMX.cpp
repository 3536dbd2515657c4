// The reader's window by its control names, over the reader's logic and a camera double.
#include "FakeFrameSource.h"

#include <CamReader.h>
#include <CamScannerSettings.h>
#include <FrameLoop.h>
#include <TfrmCamFMX.h>
#include <dialogs/TPDialog.h>

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using reader::CamReader;
using reader::FrameLoop;
using reader::TfrmCamFMX;

namespace {

// Members are built in the order they are declared, so dir exists before settings takes its path
// and source before reader; they are destroyed in reverse, with the form first.
struct Window {
    QTemporaryDir dir;
    QStringList log;
    qint64 now = 0; // the frame loop's clock
    FakeFrameSource source;
    reader::CamScannerSettings settings{dir.filePath(u"Settings/settings.ini"_s)};
    // The decoder never finds a code, so these tests see frames shown but no replies.
    FrameLoop loop{[](const QImage &) { return std::nullopt; }, [this] { return now; }};
    CamReader reader{source, settings, loop, {}};
    TfrmCamFMX form{reader};

    // makeFolder runs once every member is built, before any test writes a stored camera.
    explicit Window(int cameras) : source(names(cameras), &log) { settings.makeFolder(); }

    static QStringList names(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << u"Camera %1"_s.arg(i);
        return list;
    }
    // Finds a child of the form by object name and type; the result is null if the name is missing
    // or the type differs.
    template <typename T> T *control(const char *name) { return form.findChild<T *>(QString::fromLatin1(name)); }
};

} // namespace

class tst_TfrmCamFMX : public QObject
{
    Q_OBJECT

private slots:
    void frameAndControls();
    void cameraListAndPicks();
    void clickStartsAndStops();
    void commandsShowHideAndEnd();
    void noCameraMessage();
};

void tst_TfrmCamFMX::frameAndControls()
{
    Window w(2);
    w.form.show();
    QCOMPARE(w.form.windowTitle(), u"Scanner"_s);
    QVERIFY(w.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window type, masked out of the flags, must be Tool.
    QCOMPARE(w.form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(w.form.size(), QSize(340, 338));
    for (const char *name : {"imgCameraView", "lblInfo"})
        QVERIFY2(w.control<QLabel>(name), name);

    // The drawer holds the camera list under its caption and opens by the small button.
    auto *cameras = w.control<QComboBox>("cbCameras");
    // The drawer starts closed, so the list is hidden.
    QVERIFY(cameras && !cameras->isVisible());
    QCOMPARE(w.control<QLabel>("lblSelectCamera")->text(), u"Select camera"_s);
    w.control<QToolButton>("btnDrawer")->click();
    QVERIFY(cameras->isVisible());

    // Frames of the running camera fill the picture.
    auto *view = w.control<QLabel>("imgCameraView");
    // The picture covers the whole form.
    QCOMPARE(view->geometry(), w.form.rect());
    w.reader.StartCam();
    // Ends the loop's opening wait, so the delivered frame is shown.
    w.now = FrameLoop::kPauseMs;
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::red);
    w.source.deliver(frame);
    QVERIFY(!view->pixmap().isNull());
    // The frame is all red, so whatever scaling the label applies, that pixel stays red.
    QCOMPARE(view->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
}

void tst_TfrmCamFMX::cameraListAndPicks()
{
    Window w(3);
    w.form.show();
    auto *cameras = w.control<QComboBox>("cbCameras");
    QCOMPARE(cameras->count(), 3);
    QCOMPARE(cameras->currentIndex(), 0);
    QVERIFY(w.log.isEmpty()); // filling the list starts nothing

    // Changing the list's index applies the pick, starting Camera 2 and naming it in lblInfo.
    cameras->setCurrentIndex(2);
    QCOMPARE(w.log, (QStringList{u"choose Camera 2"_s, u"start"_s}));
    QCOMPARE(w.control<QLabel>("lblInfo")->text(), u"Camera 2"_s);

    // The stored camera selected by StartCam shows in the list and the label.
    QFile stored(w.dir.filePath(u"Settings/settings.ini"_s));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write("[CamScanner]\nCurrentDevice=1\n");
    stored.close();
    w.log.clear();
    w.reader.StartCam();
    QCOMPARE(cameras->currentIndex(), 1);
    QCOMPARE(w.control<QLabel>("lblInfo")->text(), u"Camera 1"_s);
    // StartCam stops the running camera, chooses the stored one, and the list and label follow its
    // selectionChanged.
    QCOMPARE(w.log, (QStringList{u"stop"_s, u"choose Camera 1"_s, u"start"_s}));
}

void tst_TfrmCamFMX::clickStartsAndStops()
{
    Window w(1);
    w.form.show();
    auto *view = w.control<QLabel>("imgCameraView");
    // A click on the picture toggles the camera: the first starts it, the second stops it.
    QTest::mouseClick(view, Qt::LeftButton);
    QVERIFY(w.source.isActive());
    QTest::mouseClick(view, Qt::LeftButton);
    QVERIFY(!w.source.isActive());
    QCOMPARE(w.log, (QStringList{u"choose Camera 0"_s, u"start"_s, u"stop"_s}));
}

void tst_TfrmCamFMX::commandsShowHideAndEnd()
{
    Window w(1);
    w.form.show();
    QSignalSpy closed(&w.form, &TfrmCamFMX::closed);
    w.reader.receive(u"strtCam"_s);
    w.reader.receive(u"hideCam"_s);
    // hideCam hides the window while the camera keeps running.
    QVERIFY(!w.form.isVisible());
    QVERIFY(w.source.isActive());
    w.reader.receive(u"showCam"_s);
    QVERIFY(w.form.isVisible());

    // Closing the window stops the camera and ends the program; so does "killCam".
    w.form.close();
    QVERIFY(!w.source.isActive());
    // closed fires once for the window's close and once more for killCam.
    QCOMPARE(closed.size(), 1);
    w.form.show();
    w.reader.receive(u"strtCam"_s);
    w.reader.receive(u"killCam"_s);
    QVERIFY(!w.source.isActive());
    QCOMPARE(closed.size(), 2);
}

void tst_TfrmCamFMX::noCameraMessage()
{
    // Old requests are cleared so that earlier tests do not count, and two answers are queued, one
    // for each dialog expected.
    framework::TPDialog::clearRecentRequests();
    framework::TPDialog::setNextAnswer(1);
    framework::TPDialog::setNextAnswer(1);
    Window w(0);
    w.form.show();
    QCOMPARE(w.control<QComboBox>("cbCameras")->count(), 0);
    w.reader.receive(u"strtCam"_s);
    w.reader.receive(u"hello"_s);
    // The dialogs come up later, so their count is waited for.
    QTRY_COMPARE(framework::TPDialog::recentRequests().size(), 2);
    QCOMPARE(framework::TPDialog::recentRequests().at(0).text, u"No camera found!"_s);
    QCOMPARE(framework::TPDialog::recentRequests().at(1).text, u"command unknown: hello"_s);
    // With no camera the source never gets a step, not even from strtCam.
    QVERIFY(w.log.isEmpty());
}

QTEST_MAIN(tst_TfrmCamFMX)
#include "tst_TfrmCamFMX.moc"
