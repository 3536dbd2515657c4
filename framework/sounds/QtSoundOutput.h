#pragma once

#include "SoundOutput.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

namespace framework {

// Plays on the default audio device: WAV resources through QSoundEffect (loaded once per
// name and kept), tones through an audio sink. Without an audio device nothing happens.
class QtSoundOutput final : public QObject, public SoundOutput {
    Q_OBJECT
public:
    // Created on first use; lives until the program ends.
    static QtSoundOutput &instance();

    void playWave(const QString &name, const QString &resourcePath) override;
    void playTone(int frequency, int milliseconds) override;

private:
    QtSoundOutput() = default;
    static bool hasAudioDevice();

    QHash<QString, QSoundEffect *> m_effects;
};

} // namespace framework
