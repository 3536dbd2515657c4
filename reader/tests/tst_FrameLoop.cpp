// The frame loop on a test clock and its own worker pool: what is shown, what is decoded, when
// a text goes out and with what sound.
#include <FrameLoop.h>
#include <sounds/SoundOutput.h>
#include <sounds/Sounds.h>

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>

using reader::FrameLoop;
using reader::ScanResult;

namespace {

QImage frame(int n)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(n, n, n));
    return image;
}

// A decoder that answers what the test says and counts its calls; with `hold` set it waits at
// each call until the test releases it.
struct ScriptedDecoder {
    std::atomic<int> calls{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> fail{false};
    QSemaphore released;
    QString text = QStringLiteral("6001234567");

    FrameLoop::Decoder function()
    {
        return [this](const QImage &) -> std::optional<ScanResult> {
            ++calls;
            if (hold)
                released.acquire();
            if (fail)
                throw std::runtime_error("unreadable frame");
            if (text.isNull())
                return std::nullopt;
            return ScanResult{text, QStringLiteral("QRCode")};
        };
    }
};

} // namespace

class tst_FrameLoop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingInTheFirstSecond();
    void sameCodeIsSentAgainAfterEachPause();
    void oneDecodeInFlightWhileFramesAreShown();
    void emptyOrFailedDecodesDoNotPause();

private:
    qint64 m_now = 0;
    QThreadPool m_pool;
    ScriptedDecoder m_decoder;
    framework::RecordingSoundOutput m_sounds;
};

void tst_FrameLoop::init()
{
    m_now = 0;
    m_pool.setMaxThreadCount(2);
    m_decoder.calls = 0;
    m_decoder.hold = false;
    m_decoder.fail = false;
    m_decoder.text = QStringLiteral("6001234567");
    m_sounds.clear();
    framework::sounds::setOutput(&m_sounds);
    framework::sounds::setEnabled(true);
}

void tst_FrameLoop::cleanup()
{
    framework::sounds::setOutput(nullptr);
    framework::sounds::setEnabled(false);
}

void tst_FrameLoop::nothingInTheFirstSecond()
{
    FrameLoop loop(m_decoder.function(), [this] { return m_now; }, &m_pool);
    QSignalSpy shown(&loop, &FrameLoop::frameShown);
    QSignalSpy read(&loop, &FrameLoop::codeRead);

    for (m_now = 0; m_now < FrameLoop::kPauseMs; m_now += 100)
        loop.takeFrame(frame(1));
    QCOMPARE(shown.size(), 0);
    QCOMPARE(m_decoder.calls.load(), 0);

    m_now = FrameLoop::kPauseMs;
    loop.takeFrame(frame(2));
    QCOMPARE(shown.size(), 1);
    QTRY_COMPARE(read.size(), 1);
    QCOMPARE(read.first().first().toString(), QStringLiteral("6001234567"));
}

void tst_FrameLoop::sameCodeIsSentAgainAfterEachPause()
{
    FrameLoop loop(m_decoder.function(), [this] { return m_now; }, &m_pool);
    QSignalSpy shown(&loop, &FrameLoop::frameShown);
    QSignalSpy read(&loop, &FrameLoop::codeRead);

    m_now = 1000;
    loop.takeFrame(frame(1));
    QTRY_COMPARE(read.size(), 1);
    QCOMPARE(m_sounds.tones, (QList<framework::RecordingSoundOutput::Tone>{{3000, 100}}));

    // Held in front of the camera: paused for a second after the read, then read again.
    for (m_now = 1000; m_now < 2000; m_now += 100)
        loop.takeFrame(frame(2));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(m_decoder.calls.load(), 1);
    m_now = 2000;
    loop.takeFrame(frame(3));
    QTRY_COMPARE(read.size(), 2);
    m_now = 3000;
    loop.takeFrame(frame(4));
    QTRY_COMPARE(read.size(), 3);
    QCOMPARE(m_sounds.tones.size(), 3);
    QCOMPARE(shown.size(), 3);
}

void tst_FrameLoop::oneDecodeInFlightWhileFramesAreShown()
{
    FrameLoop loop(m_decoder.function(), [this] { return m_now; }, &m_pool);
    QSignalSpy shown(&loop, &FrameLoop::frameShown);
    QSignalSpy read(&loop, &FrameLoop::codeRead);
    m_decoder.hold = true;
    m_decoder.text = QString(); // the frames hold no code

    m_now = 1000;
    for (int n = 1; n <= 5; ++n)
        loop.takeFrame(frame(n));
    QCOMPARE(shown.size(), 5);
    QTRY_COMPARE(m_decoder.calls.load(), 1);
    QVERIFY(loop.scanInProgress());

    // The decode ends without a code: the next frame is decoded at once, no pause.
    m_decoder.released.release();
    QTRY_VERIFY(!loop.scanInProgress());
    loop.takeFrame(frame(6));
    QTRY_COMPARE(m_decoder.calls.load(), 2);
    m_decoder.hold = false;
    m_decoder.released.release();
    QTRY_VERIFY(!loop.scanInProgress());
    QCOMPARE(read.size(), 0);
    QCOMPARE(shown.size(), 6);
}

void tst_FrameLoop::emptyOrFailedDecodesDoNotPause()
{
    FrameLoop loop(m_decoder.function(), [this] { return m_now; }, &m_pool);
    QSignalSpy read(&loop, &FrameLoop::codeRead);
    m_now = 1000;

    m_decoder.fail = true;
    loop.takeFrame(frame(1));
    QTRY_COMPARE(m_decoder.calls.load(), 1);
    QTRY_VERIFY(!loop.scanInProgress());

    m_decoder.fail = false;
    m_decoder.text = QStringLiteral(""); // a code with an empty text is not sent
    loop.takeFrame(frame(2));
    QTRY_COMPARE(m_decoder.calls.load(), 2);
    QTRY_VERIFY(!loop.scanInProgress());
    QVERIFY(!loop.paused());
    QCOMPARE(read.size(), 0);
    QVERIFY(m_sounds.tones.isEmpty());
}

QTEST_GUILESS_MAIN(tst_FrameLoop)
#include "tst_FrameLoop.moc"
