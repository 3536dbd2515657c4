#pragma once

#include <SettingsFile.h>

namespace terminal::mainloop {

// The keys the main loop keeps in Settings/Settings.ini. Each write replaces the key's line or
// adds it and leaves every other line alone; nothing is written when the file does not exist
// (the result is then ok), and a file that is there but cannot be read is refused and left as it
// was. A failed write returns the sentence to show.

WriteResult writeTimeout(SettingsFile &file, bool on); // timeout=1 / timeout=0
WriteResult writeSound(SettingsFile &file, bool on);   // sound=1 / sound=0

// [Display] CurrentMonitor; StartupMonitor too when the file has it, since it wins at start-up.
WriteResult writeMonitor(SettingsFile &file, int monitor);

// At program end: ShowKeyboard=1/0, kbleft=<left>, kbtop=<top>.
WriteResult writeKeyboard(SettingsFile &file, bool shown, int left, int top);

} // namespace terminal::mainloop
