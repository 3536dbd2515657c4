// The photo panel: a photo taken from a file standing in for the camera, kept, shown again at
// the next lookup of the card and deleted; pictures chosen by browsing; no camera; the panel's
// place beside the customer panel and its controls following the customer's editing
// (PhotoPanelControl).
#include "ModalDriver.h"
#include "PhotoTestSupport.h"

#include <MediaFileFrameSource.h>
#include <PhotoPanelControl.h>
#include <SettingsTestSupport.h>
#include <TfrmWebcam.h>
#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace devices;
using framework::TPDialog;
using framework::testing::whenShown;
using terminal::testing::ProgramFolderFixture;

using devices::photo_testing::filled;

// Each test builds its own program folder and panel. Dialog answers are queued through TPDialog,
// so no message box waits for a person.
class WebcamTest : public QObject {
    Q_OBJECT

private:
    // The panel uses English texts (language 1), which is why the texts compared below are
    // English. Its camera is a MediaFileFrameSource that reads sourcePath, and each call to the
    // factory creates a new one.
    std::unique_ptr<TfrmWebcam> makePanel(const ProgramFolderFixture &folder, int webcam, QString sourcePath)
    {
        auto panel = std::make_unique<TfrmWebcam>(WebcamSetup{terminal::ProgramFolder(folder.root()), webcam, 1});
        panel->setFrameSourceFactory([sourcePath] {
            auto source = std::make_unique<camera::MediaFileFrameSource>(sourcePath);
            source->setImageInterval(5);
            return std::unique_ptr<camera::FrameSource>(std::move(source));
        });
        return panel;
    }
    template <typename T>
    static T *child(QWidget *panel, const char *name)
    {
        return panel->findChild<T *>(QString::fromLatin1(name));
    }
    // isVisibleTo(panel) tells whether a child would show once the panel is shown, so these checks
    // work before panel->show(). A name with no matching child would make child return null.
    static bool shownIn(QWidget *panel, const char *name)
    {
        return child<QWidget>(panel, name)->isVisibleTo(panel);
    }

private slots:
    // Runs before every test. Clearing the queued answers and recorded requests keeps one test's
    // dialogs out of the next test's checks.
    void init()
    {
        TPDialog::clearNextAnswers();
        TPDialog::clearRecentRequests();
    }

    // A customer panel starting at x = 700 leaves room for the photo panel on its left; one at x =
    // 100 does not.
    void panelSitsLeftOfTheCustomerPanelElseAtTheRightEdge_data()
    {
        QTest::addColumn<int>("customerLeft");
        QTest::addColumn<bool>("roomOnTheLeft");
        QTest::newRow("room") << 700 << true;
        QTest::newRow("no room") << 100 << false;
    }

    void panelSitsLeftOfTheCustomerPanelElseAtTheRightEdge()
    {
        QFETCH(int, customerLeft);
        QFETCH(bool, roomOnTheLeft);
        ProgramFolderFixture folder;
        QWidget client;
        client.resize(1200, 800);
        auto *customer = new QWidget(&client);
        customer->setGeometry(customerLeft, 90, 400, 500);
        // The setup is webcam 1 and language 0, and the editing query always answers false.
        devices::PhotoPanelControl control({terminal::ProgramFolder(folder.root()), 1, 0}, {},
                                           {&client, customer, [] { return false; }});
        control.showFor("123456", 42);
        auto *panel = child<QWidget>(&client, "pnlWebCam");
        // With room, the panel ends 10 pixels left of the customer panel, at x = customerLeft -
        // width - 10. Without room, it ends 10 pixels inside the client's right edge. In both
        // cases its top lines up with the customer panel at y = 90.
        const int left = roomOnTheLeft ? customerLeft - panel->width() - 10 : client.width() - panel->width() - 10;
        QCOMPARE(panel->pos(), QPoint(left, 90));
    }

    void controlsFollowEditingAndTheDemonstrationSourceStandsInForTheCamera()
    {
        ProgramFolderFixture folder;
        const QString frames = folder.root() + QStringLiteral("/frames");
        QVERIFY(QDir().mkpath(frames));
        QVERIFY(filled({320, 240}, Qt::red).save(frames + QStringLiteral("/001.png")));
        // The environment variable points the control's camera at the frames folder. The scope
        // guard clears the variable even when a check fails, so later tests run without it.
        qputenv("STAMPWISE_PHOTO_SOURCE", frames.toLocal8Bit());
        const auto unset = qScopeGuard([] { qunsetenv("STAMPWISE_PHOTO_SOURCE"); });
        QWidget client;
        client.resize(1200, 800);
        auto *customer = new QWidget(&client);
        customer->setGeometry(700, 90, 400, 500);
        bool editing = false;
        devices::PhotoPanelControl control({terminal::ProgramFolder(folder.root()), 2, 0}, {},
                                           {&client, customer, [&editing] { return editing; }});
        client.show();
        control.showFor("123456", 42);
        auto *panel = child<QWidget>(&client, "pnlWebCam");
        auto *browse = child<QToolButton>(panel, "btnBrowse");
        QVERIFY(!browse->isEnabled());

        // The editor switches after the click: the controls follow on the next turn of the event loop.
        editing = true;
        // followEditing does not change the controls at once; the check right after still sees
        // Browse disabled. QTRY_VERIFY spins the event loop until the change arrives.
        control.followEditing();
        QVERIFY(!browse->isEnabled());
        QTRY_VERIFY(browse->isEnabled());

        child<QToolButton>(panel, "btnWebcam")->click();
        QVERIFY(qobject_cast<TfrmWebcam *>(panel)->cameraRunning());
        // reset hides the whole panel, even while the camera runs.
        control.reset();
        QVERIFY(!panel->isVisible());
    }

    void takesKeepsReloadsAndDeletesAPhoto()
    {
        ProgramFolderFixture folder;
        const QString frames = folder.root() + QStringLiteral("/frames");
        QVERIFY(QDir().mkpath(frames));
        QVERIFY(filled({320, 240}, Qt::red).save(frames + QStringLiteral("/001.png")));

        // Webcam 2 offers the camera button. Capture stays hidden until the camera runs, and
        // Delete stays hidden until a photo exists.
        auto panel = makePanel(folder, 2, frames);
        panel->showFor("123456", 42, true);
        QVERIFY(shownIn(panel.get(), "btnWebcam"));
        QVERIFY(!shownIn(panel.get(), "btnCapture"));
        QVERIFY2(!shownIn(panel.get(), "btnDeleteImg"), "no photo yet");

        panel->show();
        child<QToolButton>(panel.get(), "btnWebcam")->click();
        QVERIFY(panel->cameraRunning());
        QVERIFY(shownIn(panel.get(), "tsCap321"));
        QCOMPARE(child<QToolButton>(panel.get(), "btnWebcam")->toolTip(), QStringLiteral("Stop webcam..."));
        // The live view tsCap321 shows a pixmap only after the first frame from the file source
        // has arrived.
        QTRY_VERIFY(!child<QLabel>(panel.get(), "tsCap321")->pixmap().isNull());

        // Capture writes the last frame to Temp/temp.jpg, hides the live view and offers Upload.
        // Upload turns the 320 x 240 red frame into the 200 x 200 square photo and removes the
        // capture file.
        child<QToolButton>(panel.get(), "btnCapture")->click();
        QVERIFY(QFileInfo::exists(folder.root() + QStringLiteral("/Temp/temp.jpg")));
        QVERIFY(shownIn(panel.get(), "btnUpload"));
        QVERIFY(!shownIn(panel.get(), "tsCap321"));
        child<QToolButton>(panel.get(), "btnUpload")->click();
        const QString photo = folder.root() + QStringLiteral("/images/img123456__42.jpg");
        QVERIFY(QFileInfo::exists(photo));
        QVERIFY(!QFileInfo::exists(folder.root() + QStringLiteral("/Temp/temp.jpg")));
        QCOMPARE(QImage(photo).size(), QSize(200, 200));
        QVERIFY(QImage(photo).pixelColor(100, 100).red() > 200);

        // The next lookup of the card, in a fresh panel, shows it with its delete button.
        panel->resetPanel();
        // A second panel on the same folder stands for the next lookup, so the photo it shows is
        // read from disk.
        QVERIFY(panel->isHidden());
        auto again = makePanel(folder, 2, frames);
        again->showFor("123456", 42, false);
        QVERIFY(!child<QLabel>(again.get(), "imgCapture")->pixmap().isNull());
        QVERIFY(shownIn(again.get(), "btnDeleteImg"));
        // The delete button is visible for an existing photo but enabled only while editing. Card
        // 43 has no file, so its image stays empty.
        QVERIFY2(!child<QToolButton>(again.get(), "btnDeleteImg")->isEnabled(), "not while viewing");
        again->showFor("123456", 43, false);
        QVERIFY2(child<QLabel>(again.get(), "imgCapture")->pixmap().isNull(), "another card has none");

        again->showFor("123456", 42, true);
        // Answering No to the confirmation leaves the file. Answering Ok deletes it, clears the
        // image and disables Delete, and the question asked is the English one because the panel
        // uses language 1.
        TPDialog::setNextAnswer(framework::mrNo);
        child<QToolButton>(again.get(), "btnDeleteImg")->click();
        QVERIFY(QFileInfo::exists(photo));
        TPDialog::setNextAnswer(framework::mrOk);
        child<QToolButton>(again.get(), "btnDeleteImg")->click();
        QCOMPARE(TPDialog::recentRequests().last().text, QStringLiteral("Delete picture?"));
        QVERIFY(!QFileInfo::exists(photo));
        QVERIFY(child<QLabel>(again.get(), "imgCapture")->pixmap().isNull());
        QVERIFY(!child<QToolButton>(again.get(), "btnDeleteImg")->isEnabled());
    }

    void aPictureNotKeptNeverReachesTheNextCard()
    {
        ProgramFolderFixture folder;
        const QString frames = folder.root() + QStringLiteral("/frames");
        QVERIFY(QDir().mkpath(frames));
        QVERIFY(filled({320, 240}, Qt::red).save(frames + QStringLiteral("/001.png")));
        const QString capture = folder.root() + QStringLiteral("/Temp/temp.jpg");
        auto panel = makePanel(folder, 2, frames);
        panel->show();
        // Starts the camera, waits for a frame and captures it, leaving a capture file and the
        // Upload button.
        const auto takePicture = [&] {
            child<QToolButton>(panel.get(), "btnWebcam")->click();
            QTRY_VERIFY(!child<QLabel>(panel.get(), "tsCap321")->pixmap().isNull());
            child<QToolButton>(panel.get(), "btnCapture")->click();
            QVERIFY(QFileInfo::exists(capture));
            QVERIFY(shownIn(panel.get(), "btnUpload"));
        };
        const auto nothingLeft = [&] {
            QVERIFY(!QFileInfo::exists(capture));
            QVERIFY(!shownIn(panel.get(), "btnUpload"));
            QVERIFY(!shownIn(panel.get(), "tsCap321"));
            QVERIFY(!panel->cameraRunning());
        };

        // Taken, not kept, then the screen resets.
        panel->showFor("123456", 42, true);
        takePicture();
        // resetPanel removes the capture file, hides Upload and the live view and stops the
        // camera. Showing the next card afterwards brings nothing back.
        panel->resetPanel();
        nothingLeft();
        panel->showFor("123456", 43, true);
        nothingLeft();

        // Taken, not kept, then the next card comes without a reset.
        panel->showFor("123456", 42, true);
        takePicture();
        // Moving to another card without a reset discards the capture the same way, and it is
        // never saved as card 43's photo.
        panel->showFor("123456", 43, true);
        nothingLeft();
        QVERIFY(!QFileInfo::exists(folder.root() + QStringLiteral("/images/img123456__43.jpg")));

        // The same card shown again (its data saved) keeps the picture to be kept.
        takePicture();
        // Showing the card the panel already shows keeps the capture and its Upload button.
        panel->showFor("123456", 43, true);
        QVERIFY(QFileInfo::exists(capture));
        QVERIFY(shownIn(panel.get(), "btnUpload"));
    }

    // A source path that does not exist cannot start. The panel shows "No camera found" in
    // lblCameraStatus and keeps the live view and Capture hidden.
    void noCameraSaysSo()
    {
        ProgramFolderFixture folder;
        auto panel = makePanel(folder, 2, folder.root() + QStringLiteral("/no-such-camera"));
        panel->showFor("123456", 42, true);
        child<QToolButton>(panel.get(), "btnWebcam")->click();
        QVERIFY(!panel->cameraRunning());
        QVERIFY(!shownIn(panel.get(), "tsCap321"));
        QVERIFY(!shownIn(panel.get(), "btnCapture"));
        QVERIFY(shownIn(panel.get(), "lblCameraStatus"));
        QCOMPARE(child<QLabel>(panel.get(), "lblCameraStatus")->text(), QStringLiteral("No camera found"));
    }

    void browsingMakesASquarePhotoAndRefusesNoPicture()
    {
        ProgramFolderFixture folder;
        // Webcam 1 offers no camera button, so only browsing can supply a picture.
        auto panel = makePanel(folder, 1, {});
        panel->showFor("123456", 42, true);
        QVERIFY2(!shownIn(panel.get(), "btnWebcam"), "webcam 1 offers no camera");

        const QString notPicture = folder.root() + QStringLiteral("/notes.png");
        ProgramFolderFixture::writeFile(notPicture, "text");
        // The chooser replaces the file dialog. The queued Ok closes the error message, and the
        // single recorded request shows that nothing else opened.
        panel->setFileChooser([&notPicture](QWidget *) { return notPicture; });
        TPDialog::setNextAnswer(framework::mrOk);
        child<QToolButton>(panel.get(), "btnBrowse")->click();
        QCOMPARE(TPDialog::recentRequests().size(), 1);
        QCOMPARE(TPDialog::recentRequests().first().text, QStringLiteral("This file is no picture: notes.png"));

        const QString picture = folder.root() + QStringLiteral("/wide.png");
        QVERIFY(filled({400, 300}, Qt::blue).save(picture));
        panel->setFileChooser([&picture](QWidget *) { return picture; });
        // whenShown presses Ok in the sizing dialog once it appears, so the modal dialog returns.
        // The 400 x 300 picture becomes a 200 x 150 band on white, so row 10 is white, measured by
        // lightness because of JPEG.
        whenShown<TfrmImgViewer>([](TfrmImgViewer *viewer) { viewer->footer()->press(framework::FooterButton::Ok); });
        child<QToolButton>(panel.get(), "btnBrowse")->click();
        const QImage photo(folder.root() + QStringLiteral("/images/img123456__42.jpg"));
        QCOMPARE(photo.size(), QSize(200, 200));
        QVERIFY2(photo.pixelColor(100, 10).lightness() > 240, "white above the picture");
        QVERIFY(photo.pixelColor(100, 100).blue() > 200);
        QVERIFY(child<QToolButton>(panel.get(), "btnDeleteImg")->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the QObject class is defined in this .cpp file.
QTEST_MAIN(WebcamTest)
#include "tst_Webcam.moc"
