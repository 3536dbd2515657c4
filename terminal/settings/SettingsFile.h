#pragma once

#include <IniFile.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

// Outcome of writing the settings file; `error` is a sentence the caller can show.
struct WriteResult {
    bool ok = true;
    QString error;

    explicit operator bool() const { return ok; }
};

// Settings/Settings.ini, read both ways the terminal needs it:
//  - as a key list: every key=value line counts wherever it stands, section headers are
//    ignored, the first line with the key wins, keys compare without regard to case;
//  - as an INI file with sections.
// Values are the file's bytes (Windows-1252), trimmed. Writes change one line and keep every
// other line, comment and section as it was; the file is replaced atomically and keeps its
// permissions. Every write goes through one guard: a file that is there but cannot be read is
// refused with a sentence saying so and left as it was.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    // Reads the file again; false when it is missing or unreadable (the readings are then empty).
    bool reload();

    const QString &path() const { return m_path; }
    // The file is there, readable or not.
    bool exists() const { return m_exists; }
    bool readable() const { return m_readable; }

    std::optional<std::string> keyValue(std::string_view key) const;
    std::optional<std::string> iniValue(std::string_view section, std::string_view key) const;
    // The raw lines, as posted to the settings service.
    const std::vector<std::string> &lines() const { return m_lines; }

    // Key-list key: replaces the first line of the key wherever it stands, else adds the line
    // ahead of the first section header.
    WriteResult writeKey(std::string_view key, std::string_view value);
    // Key of a section: replaces the key's line inside the section, else adds it at the end of
    // the section, creating the section at the end of the file when it is missing.
    WriteResult writeValue(std::string_view section, std::string_view key, std::string_view value);

private:
    WriteResult write(std::optional<std::string_view> section, std::string_view key, std::string_view value);
    void adopt(std::string text);

    QString m_path;
    bool m_exists = false;
    bool m_readable = false;
    std::vector<std::string> m_lines;
    protocol::IniFile m_ini;
};

} // namespace terminal
