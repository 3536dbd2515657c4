#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// A plain-text configuration file read both ways the terminal needs: as INI sections, and
// as a flat list of key=value lines where section headers are ignored. Keys and section
// names compare without regard to case; the first definition wins. Never throws.
class IniFile {
public:
    struct Entry {
        std::string section; // as written, without brackets; empty before the first header
        std::string key;     // trimmed
        std::string value;   // everything after the first '=', trimmed
    };

    static IniFile parse(std::string_view text);
    // std::nullopt when the file cannot be read.
    static std::optional<IniFile> load(const std::string &path);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::optional<std::string> anyValue(std::string_view key) const;
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The whole file as bytes; std::nullopt when it cannot be read.
std::optional<std::string> readTextFile(const std::string &path);

} // namespace protocol
