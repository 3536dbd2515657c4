#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace framework {

// Where sounds go. The program uses the audio device; tests install a recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // name: the upper-case sound name; resourcePath: its WAV resource (":/sounds/NAME.wav").
    virtual void playWave(const QString &name, const QString &resourcePath) = 0;
    virtual void playTone(int frequency, int milliseconds) = 0;
};

// Records what would have been played, for tests of screens that play sounds.
class RecordingSoundOutput final : public SoundOutput {
public:
    struct Tone {
        int frequency = 0;
        int milliseconds = 0;
        bool operator==(const Tone &) const = default;
    };

    void playWave(const QString &name, const QString &) override { waves.append(name); }
    void playTone(int frequency, int milliseconds) override { tones.append({frequency, milliseconds}); }
    void clear()
    {
        waves.clear();
        tones.clear();
    }

    QStringList waves;
    QList<Tone> tones;
};

} // namespace framework
