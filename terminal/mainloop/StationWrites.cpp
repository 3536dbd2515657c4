/*
 * Writes the main loop's keys into the settings file through one helper. The helper reloads the
 * file, does nothing when the file is absent, and writes the lines in order, stopping at the first
 * failure. Keys with an empty section go through writeKey, the others through writeValue.
 */
#include "StationWrites.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace terminal::mainloop {
namespace {

struct Line {
    std::string_view section; // empty: a key-list key
    std::string_view key;
    std::string value;
};

WriteResult writeLines(SettingsFile &file, std::initializer_list<Line> lines)
{
    file.reload();
    // An absent file is not an error: the default result comes back and no file is created.
    if (!file.exists())
        return {};
    for (const Line &line : lines) {
        WriteResult written =
            line.section.empty() ? file.writeKey(line.key, line.value) : file.writeValue(line.section, line.key, line.value);
        if (!written)
            return written;
    }
    return {};
}

std::string flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

WriteResult writeTimeout(SettingsFile &file, bool on)
{
    return writeLines(file, {{{}, "timeout", flag(on)}});
}

WriteResult writeSound(SettingsFile &file, bool on)
{
    return writeLines(file, {{{}, "sound", flag(on)}});
}

WriteResult writeMonitor(SettingsFile &file, int monitor)
{
    // This reload lets the StartupMonitor check see the file's current contents; writeLines
    // reloads again before writing.
    file.reload();
    const std::string value = std::to_string(monitor);
    if (file.iniValue("Display", "StartupMonitor"))
        return writeLines(file, {{"Display", "CurrentMonitor", value}, {"Display", "StartupMonitor", value}});
    return writeLines(file, {{"Display", "CurrentMonitor", value}});
}

WriteResult writeKeyboard(SettingsFile &file, bool shown, int left, int top)
{
    return writeLines(file, {{{}, "ShowKeyboard", flag(shown)},
                             {{}, "kbleft", std::to_string(left)},
                             {{}, "kbtop", std::to_string(top)}});
}

} // namespace terminal::mainloop
