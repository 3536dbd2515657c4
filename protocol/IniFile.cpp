/*
 * Reads configuration text into a flat list of section/key/value entries and answers lookups by
 * linear search. Line splitting and trimming reuse the reply parser, so CR, LF and CRLF endings
 * all work. Lookups scan in file order, so duplicates are kept but the first match wins.
 */
#include "IniFile.h"

#include "ReplyList.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace protocol {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Bytes go through unsigned char before tolower, so bytes above 0x7F stay within
               // its defined input range.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

IniFile IniFile::parse(std::string_view text)
{
    IniFile file;
    std::string section;
    const ReplyList lines = ParseReply(text);
    for (const std::string &raw : lines.lines()) {
        const std::string line = trimmed(raw);
        // After trimming, blank lines and lines starting with ';' or '#' are comments.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        // A header sets the section for every following line; "[ Net ]" names section "Net". A
        // lone "[" or "]" is not a header.
        if (line.front() == '[' && line.back() == ']') {
            section = trimmed(std::string_view(line).substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        // Lines without '=' or with nothing before it are dropped, so "=x" adds no entry.
        if (eq == std::string::npos || eq == 0)
            continue;
        // Only the first '=' splits, so "Url=a=b" gives key "Url" and value "a=b".
        file.m_entries.push_back({section, trimmed(std::string_view(line).substr(0, eq)),
                                  trimmed(std::string_view(line).substr(eq + 1))});
    }
    return file;
}

std::optional<std::string> readTextFile(const std::string &path)
{
    // Binary mode keeps the bytes unchanged; line endings are left to ParseReply.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::optional<IniFile> IniFile::load(const std::string &path)
{
    const auto text = readTextFile(path);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    for (const Entry &e : m_entries)
        if (equalsIgnoringCase(e.section, section) && equalsIgnoringCase(e.key, key))
            return e.value;
    return std::nullopt;
}

std::optional<std::string> IniFile::anyValue(std::string_view key) const
{
    // Ignores sections: the first entry with this key anywhere, including keys before the first
    // header.
    for (const Entry &e : m_entries)
        if (equalsIgnoringCase(e.key, key))
            return e.value;
    return std::nullopt;
}

} // namespace protocol
