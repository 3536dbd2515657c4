#pragma once

#include "SoundOutput.h"

#include <QString>
#include <QStringList>

// The program's built-in sounds ("DIALOG", "INFO", "INTRO", "MSG", "NOTIFY", "REMINDER",
// "RINGIN", "WARN") and beeps. Everything is silent while the sound switch is off; the
// switch starts off and the program sets it from its settings. Playing never blocks and
// never reports an error: a machine without audio simply stays quiet.
namespace framework::sounds {

void setEnabled(bool on);
bool isEnabled();

// The names of the built-in sounds, upper case.
QStringList names();
// True when name (letter case ignored) is a built-in sound.
bool exists(const QString &name);

// Plays a built-in sound asynchronously. False when the switch is off or the name unknown.
bool play(const QString &name);
// A sine tone; false when the switch is off or the tone is outside 37..32767 Hz or 1..10000 ms.
bool beep(int frequency, int milliseconds);

// Replaces the audio output (not owned; nullptr returns to the audio device).
void setOutput(SoundOutput *output);

} // namespace framework::sounds
