/*
 * Turns camera frames into shown frames and decoded texts. takeFrame shows each frame outside a
 * pause and starts a decode on the pool when none is in flight and decoding is on. The watcher's
 * finished signal runs decoded() on this object's thread. There a non-empty text beeps, is emitted
 * and restarts the one-second pause, and the in-flight flag is cleared.
 */
#include "FrameLoop.h"

#include <sounds/Sounds.h>

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace reader {

FrameLoop::Clock FrameLoop::steadyClock()
{
    // The timer is started once, when the clock is made, and lives inside the returned lambda.
    return [timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }()] { return timer.elapsed(); };
}

FrameLoop::FrameLoop(Decoder decoder, Clock clock, QThreadPool *pool, QObject *parent)
    : QObject(parent), m_decoder(std::move(decoder)), m_clock(std::move(clock)),
      m_pool(pool ? pool : QThreadPool::globalInstance()), m_pauseEnd(m_clock() + kPauseMs)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &FrameLoop::decoded);
}

FrameLoop::~FrameLoop()
{
    // Disconnected first, so a decode finishing during destruction cannot call decoded() on a
    // half-destroyed object.
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void FrameLoop::takeFrame(const QImage &frame)
{
    if (paused() || frame.isNull())
        return;
    emit frameShown(frame);
    // Frames are still shown while a decode runs or decoding is off; they are just not decoded.
    if (m_scanInProgress || !m_decoding)
        return;
    m_scanInProgress = true;
    // The worker gets its own copies of the decoder and the frame.
    m_watcher.setFuture(QtConcurrent::run(m_pool, [decoder = m_decoder, frame]() -> std::optional<ScanResult> {
        try {
            return decoder(frame);
        } catch (...) {
            return std::nullopt; // the frame is dropped
        }
    }));
}

void FrameLoop::decoded()
{
    const std::optional<ScanResult> result = m_watcher.future().result();
    // Decoding is checked again at the finish, so a result arriving after setDecoding(false) is
    // dropped.
    if (result && !result->text.isEmpty() && m_decoding) {
        framework::sounds::beep(kBeepFrequency, kBeepMs);
        emit codeRead(result->text);
        m_pauseEnd = m_clock() + kPauseMs;
    }
    m_scanInProgress = false;
}

} // namespace reader
