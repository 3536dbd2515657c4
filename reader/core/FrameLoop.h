#pragma once

#include "TScanManager.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

class QThreadPool;

namespace reader {

// What happens to each frame of the camera: shown, and decoded on a worker when no decode is in
// flight (frames arriving meanwhile are only shown). A text read makes a beep (3000 Hz, 100 ms),
// is handed on (codeRead) and pauses the loop for a second; while paused, frames are neither
// shown nor decoded. The pause also runs for the first second after the loop is made, so
// nothing is read right at start-up. A decode that fails drops its frame.
class FrameLoop : public QObject
{
    Q_OBJECT

public:
    using Decoder = std::function<std::optional<ScanResult>(const QImage &frame)>;
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr int kPauseMs = 1000;
    static constexpr int kBeepFrequency = 3000;
    static constexpr int kBeepMs = 100;

    static Clock steadyClock();

    // `pool`: where decodes run; the application's global pool when none is given.
    explicit FrameLoop(Decoder decoder, Clock clock = steadyClock(), QThreadPool *pool = nullptr,
                       QObject *parent = nullptr);
    // Waits for a decode still in flight.
    ~FrameLoop() override;

    // A frame of the camera.
    void takeFrame(const QImage &frame);

    // Off while the reader's window is hidden: a card left in view is not read again and again
    // behind the terminal's back. A decode in flight when it goes off is dropped.
    void setDecoding(bool on) { m_decoding = on; }
    bool decoding() const { return m_decoding; }

    bool paused() const { return m_clock() < m_pauseEnd; }
    bool scanInProgress() const { return m_scanInProgress; }

signals:
    void frameShown(const QImage &frame);
    void codeRead(const QString &text);

private:
    void decoded();

    Decoder m_decoder;
    Clock m_clock;
    QThreadPool *m_pool;
    qint64 m_pauseEnd;
    bool m_scanInProgress = false;
    bool m_decoding = true;
    QFutureWatcher<std::optional<ScanResult>> m_watcher;
};

} // namespace reader
