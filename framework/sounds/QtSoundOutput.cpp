/*
 * Implements SoundOutput on the default audio device as a singleton that is created lazily and
 * never deleted. WAV sounds use one cached QSoundEffect per name. Each tone gets its own buffer
 * and audio sink, which are released once playback goes idle or stops.
 */
#include "QtSoundOutput.h"

#include "WaveTone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace framework {

namespace {
constexpr int kToneSampleRate = 22050;
}

QtSoundOutput &QtSoundOutput::instance()
{
    // Deliberately never deleted: audio objects must not outlive the application object,
    // and the program's end reclaims them anyway.
    static auto *output = new QtSoundOutput;
    return *output;
}

bool QtSoundOutput::hasAudioDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void QtSoundOutput::playWave(const QString &name, const QString &resourcePath)
{
    if (!hasAudioDevice())
        return;
    // operator[] inserts a null pointer for a new name, so the effect is created and its source
    // set only on its first play; ":/sounds/WARN.wav" becomes "qrc:/sounds/WARN.wav".
    QSoundEffect *&effect = m_effects[name];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
    }
    effect->play();
}

void QtSoundOutput::playTone(int frequency, int milliseconds)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(kToneSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // A device that cannot take 16-bit mono at 22050 Hz plays no tone.
    if (!device.isFormatSupported(format))
        return;

    auto *buffer = new QBuffer(this);
    buffer->setData(sineTonePcm(frequency, milliseconds, kToneSampleRate));
    buffer->open(QIODevice::ReadOnly);
    auto *sink = new QAudioSink(device, format, this);
    // Buffer and sink are children of this object, and both are released once the sink goes idle
    // after the data runs out or stops.
    connect(sink, &QAudioSink::stateChanged, this, [sink, buffer](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            sink->deleteLater();
            buffer->deleteLater();
        }
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        delete sink;
        delete buffer;
    }
}

} // namespace framework
