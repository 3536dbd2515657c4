/*
 * Gates built-in sounds and beeps behind a global switch and checks names and tone limits.
 * Whatever passes goes to the test replacement when one is set, and otherwise to the QtSoundOutput
 * singleton.
 */
#include "Sounds.h"

#include "QtSoundOutput.h"

#include <array>

namespace framework::sounds {

namespace {

constexpr std::array<const char16_t *, 8> kNames{
    u"DIALOG", u"INFO", u"INTRO", u"MSG", u"NOTIFY", u"REMINDER", u"RINGIN", u"WARN"};

constexpr int kMinFrequency = 37;
constexpr int kMaxFrequency = 32767;
constexpr int kMaxToneMs = 10000;

bool g_enabled = false;
SoundOutput *g_output = nullptr;

// The singleton is built only on first use, so tests that install a replacement first never create
// it.
SoundOutput &output()
{
    return g_output ? *g_output : QtSoundOutput::instance();
}

} // namespace

void setEnabled(bool on)
{
    g_enabled = on;
}

bool isEnabled()
{
    return g_enabled;
}

QStringList names()
{
    QStringList result;
    for (const char16_t *name : kNames)
        result.append(QString::fromUtf16(name));
    return result;
}

bool exists(const QString &name)
{
    return names().contains(name.trimmed().toUpper());
}

bool play(const QString &name)
{
    // " warn " becomes "WARN" and plays ":/sounds/WARN.wav".
    const QString upper = name.trimmed().toUpper();
    if (!g_enabled || !exists(upper))
        return false;
    output().playWave(upper, QStringLiteral(":/sounds/%1.wav").arg(upper));
    return true;
}

bool beep(int frequency, int milliseconds)
{
    // The limits are inclusive: 37 Hz and 10000 ms pass, while 36 Hz or 0 ms fail.
    if (!g_enabled || frequency < kMinFrequency || frequency > kMaxFrequency || milliseconds < 1
        || milliseconds > kMaxToneMs)
        return false;
    output().playTone(frequency, milliseconds);
    return true;
}

void setOutput(SoundOutput *replacement)
{
    g_output = replacement;
}

} // namespace framework::sounds
