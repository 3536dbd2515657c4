// The frame sources as the reader and the webcam photo use them: a folder of images and a short
// video the test makes itself, each played through its sink and converted to images.
#include <CameraFrameSource.h>
#include <FrameSourceFactory.h>
#include <MediaFileFrameSource.h>
#include <VideoFrameImage.h>

#include <QImage>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <memory>

using namespace devices::camera;

namespace {

struct Collected {
    QList<QImage> frames;
    explicit Collected(FrameSource &source)
    {
        QObject::connect(&source, &FrameSource::frameArrived, &source,
                         [this](const QImage &frame) { frames << frame; });
    }
};

// Solid pictures of the given colours as 1.png, 2.png, ...; a file that is no image and a
// text file lie beside them.
void writeFolder(const QString &folder, const QList<QColor> &colours, QSize size)
{
    for (qsizetype i = 0; i < colours.size(); ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colours.at(i));
        QVERIFY(image.save(QStringLiteral("%1/%2.png").arg(folder).arg(i + 1)));
    }
    QFile broken(folder + QStringLiteral("/9-broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a png");
    QFile notes(folder + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
}

QColor centreOf(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class tst_FrameSources : public QObject
{
    Q_OBJECT

private slots:
    void folderIsShownInNameOrderOverAndOver();
    void missingOrEmptyFolderReportsAndStaysOff();
    void videoFileIsPlayedThroughTheSinkAndLoops();
    void videoFrameConversion();
    void factoryChoosesBySource();
};

void tst_FrameSources::folderIsShownInNameOrderOverAndOver()
{
    QTemporaryDir dir;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    writeFolder(dir.path(), colours, QSize(64, 48));

    MediaFileFrameSource source(dir.path());
    source.setImageInterval(1);
    QCOMPARE(source.deviceNames(), QStringList{dir.path()});
    Collected got(source);
    source.start();
    QVERIFY(source.isActive());
    QTRY_VERIFY(got.frames.size() >= 7);
    source.stop();
    QVERIFY(!source.isActive());

    // The broken file is skipped: red, green, blue, red, ...
    for (qsizetype i = 0; i < 7; ++i) {
        QCOMPARE(got.frames.at(i).format(), QImage::Format_RGB32);
        QCOMPARE(got.frames.at(i).size(), QSize(64, 48));
        QCOMPARE(centreOf(got.frames.at(i)), colours.at(i % 3));
    }
    // Nothing arrives once stopped, not even a frame already queued.
    const qsizetype count = got.frames.size();
    QTest::qWait(30);
    QCOMPARE(got.frames.size(), count);
}

void tst_FrameSources::missingOrEmptyFolderReportsAndStaysOff()
{
    QTemporaryDir dir;
    for (const QString &path : {dir.path(), dir.filePath(QStringLiteral("missing"))}) {
        MediaFileFrameSource source(path);
        QSignalSpy errors(&source, &FrameSource::errorOccurred);
        source.start();
        QVERIFY(!source.isActive());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(source.errorText().contains(path), qPrintable(source.errorText()));
    }
}

void tst_FrameSources::videoFileIsPlayedThroughTheSinkAndLoops()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
        QSKIP("gst-launch-1.0 is not installed: no test video can be made");
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("red.avi"));
    // Five frames of a solid red picture, MJPEG in AVI.
    const int made = QProcess::execute(
        QStringLiteral("gst-launch-1.0"),
        {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=5"),
         QStringLiteral("pattern=solid-color"), QStringLiteral("foreground-color=0xffff0000"), QStringLiteral("!"),
         QStringLiteral("video/x-raw,width=160,height=120,framerate=25/1"), QStringLiteral("!"),
         QStringLiteral("jpegenc"), QStringLiteral("!"), QStringLiteral("avimux"), QStringLiteral("!"),
         QStringLiteral("filesink"), QStringLiteral("location=") + video});
    if (made != 0)
        QSKIP("GStreamer cannot make the test video (jpegenc/avimux missing)");

    MediaFileFrameSource source(video);
    Collected got(source);
    source.start();
    QTRY_VERIFY_WITH_TIMEOUT(got.frames.size() > 8 || !source.errorText().isEmpty(), 15000);
    if (!source.errorText().isEmpty())
        QSKIP(qPrintable(QStringLiteral("GStreamer cannot play the test video: ") + source.errorText()));
    source.stop();

    // More frames than the file holds: it started again from the beginning.
    for (const QImage &frame : got.frames) {
        QCOMPARE(frame.size(), QSize(160, 120));
        QVERIFY2(near(centreOf(frame), Qt::red, 40), qPrintable(centreOf(frame).name()));
    }
}

void tst_FrameSources::videoFrameConversion()
{
    QVERIFY(imageFromVideoFrame(QVideoFrame()).isNull());

    // A planar YUV frame, as cameras and decoders deliver them: mid grey.
    QVideoFrame yuv(QVideoFrameFormat(QSize(32, 16), QVideoFrameFormat::Format_YUV420P));
    QVERIFY(yuv.map(QVideoFrame::WriteOnly));
    for (int plane = 0; plane < yuv.planeCount(); ++plane)
        std::memset(yuv.bits(plane), plane == 0 ? 128 : 128, yuv.mappedBytes(plane));
    yuv.unmap();
    const QImage image = imageFromVideoFrame(yuv);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(32, 16));
    QVERIFY2(near(centreOf(image), QColor(130, 130, 130), 20), qPrintable(centreOf(image).name()));
}

void tst_FrameSources::factoryChoosesBySource()
{
    QVERIFY(qobject_cast<CameraFrameSource *>(frameSourceFor(QString()).get()));
    auto file = frameSourceFor(QStringLiteral("/some/video.avi"));
    QVERIFY(qobject_cast<MediaFileFrameSource *>(file.get()));
    QCOMPARE(file->currentDevice(), QStringLiteral("/some/video.avi"));

    // Without a capture device the camera reports it and stays off.
    if (!QMediaDevices::videoInputs().isEmpty())
        return;
    CameraFrameSource camera;
    QVERIFY(camera.deviceNames().isEmpty());
    camera.start();
    QVERIFY(!camera.isActive());
    QCOMPARE(camera.errorText(), QStringLiteral("No camera found!"));
}

QTEST_MAIN(tst_FrameSources)
#include "tst_FrameSources.moc"
