#include "SettingsFile.h"

#include <ReplyList.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace terminal {
namespace {

struct LineShape {
    bool isSection = false;
    std::string name; // section name or key, trimmed
};

// The same reading of a line as IniFile: blank lines and ';'/'#' comments carry nothing.
std::optional<LineShape> shapeOf(const std::string &raw)
{
    const std::string line = protocol::trimmed(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return std::nullopt;
    if (line.front() == '[' && line.back() == ']')
        return LineShape{true, protocol::trimmed(std::string_view(line).substr(1, line.size() - 2))};
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0)
        return std::nullopt;
    return LineShape{false, protocol::trimmed(std::string_view(line).substr(0, eq))};
}

bool isNewlineFree(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos;
}

// Keeps the file's own line ends: CR LF when its first line ends so, else LF.
std::string newlineOf(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// Lines of the edited file. Returns the new lines; `section` empty means key-list key.
std::vector<std::string> edited(std::vector<std::string> lines, std::optional<std::string_view> section,
                                std::string_view key, std::string_view value)
{
    const auto lineFor = [&](std::string_view spelling) { return std::string(spelling) + "=" + std::string(value); };

    std::string current;           // section of the line being looked at
    std::ptrdiff_t firstHeader = -1;
    // Index after the header or last key line of the first block of `section`; a comment that
    // follows it usually speaks of the next section.
    std::ptrdiff_t sectionEnd = -1;
    bool inWanted = false;
    bool seenWanted = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto shape = shapeOf(lines[i]);
        if (shape && shape->isSection) {
            if (firstHeader < 0)
                firstHeader = static_cast<std::ptrdiff_t>(i);
            current = shape->name;
            inWanted = section && !seenWanted && protocol::equalsIgnoringCase(current, *section);
            if (inWanted) {
                seenWanted = true;
                sectionEnd = static_cast<std::ptrdiff_t>(i) + 1;
            }
            continue;
        }
        if (inWanted && shape)
            sectionEnd = static_cast<std::ptrdiff_t>(i) + 1;
        const bool matchesSection = !section || protocol::equalsIgnoringCase(current, *section);
        if (shape && matchesSection && protocol::equalsIgnoringCase(shape->name, key)) {
            lines[i] = lineFor(shape->name);
            return lines;
        }
    }

    if (!section) {
        const auto at = firstHeader < 0 ? lines.end() : lines.begin() + firstHeader;
        lines.insert(at, lineFor(key));
    } else if (sectionEnd >= 0) {
        lines.insert(lines.begin() + sectionEnd, lineFor(key));
    } else {
        if (!lines.empty() && !protocol::trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(*section) + "]");
        lines.push_back(lineFor(key));
    }
    return lines;
}

// The file's bytes; nothing when it is missing; `unreadable` says why a file that is there could
// not be read.
struct FileText {
    std::optional<std::string> text;
    std::optional<QString> unreadable;
};

FileText readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A dangling symbolic link counts as there: writing would follow it.
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return {};
        return {std::nullopt, file.errorString()};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    return {std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), std::nullopt};
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path))
{
    reload();
}

void SettingsFile::adopt(std::string text)
{
    m_lines = protocol::ParseReply(text).lines();
    m_ini = protocol::IniFile::parse(text);
}

bool SettingsFile::reload()
{
    FileText file = readAll(m_path);
    m_exists = file.text || file.unreadable;
    m_readable = file.text.has_value();
    adopt(file.text.value_or(std::string()));
    return m_readable;
}

std::optional<std::string> SettingsFile::keyValue(std::string_view key) const
{
    return m_ini.anyValue(key);
}

std::optional<std::string> SettingsFile::iniValue(std::string_view section, std::string_view key) const
{
    return m_ini.value(section, key);
}

WriteResult SettingsFile::writeKey(std::string_view key, std::string_view value)
{
    return write(std::nullopt, key, value);
}

WriteResult SettingsFile::writeValue(std::string_view section, std::string_view key, std::string_view value)
{
    return write(section, key, value);
}

WriteResult SettingsFile::write(std::optional<std::string_view> section, std::string_view key, std::string_view value)
{
    const auto fail = [this](const QString &why) {
        return WriteResult{false, QStringLiteral("%1 cannot be written: %2").arg(m_path, why)};
    };
    const std::string trimmedKey = protocol::trimmed(key);
    if (trimmedKey.empty() || trimmedKey.find_first_of("=[]") != std::string::npos || !isNewlineFree(key)
        || !isNewlineFree(value) || (section && !isNewlineFree(*section)))
        return fail(QStringLiteral("invalid key or value"));

    // Start from the file as it is now, so that a change made meanwhile by another writer
    // (the log-in, the time-out dialog) is kept. A file that is there but cannot be read is never
    // replaced: its other lines would be lost.
    const FileText current = readAll(m_path);
    if (current.unreadable)
        return WriteResult{false, QStringLiteral("%1 cannot be read (%2); it is left as it was and nothing is written.")
                                      .arg(m_path, *current.unreadable)};
    const std::string before = current.text.value_or(std::string());
    const std::string newline = newlineOf(before);
    std::string text;
    for (const std::string &line : edited(protocol::ParseReply(before).lines(), section, trimmedKey, value)) {
        text += line;
        text += newline;
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return fail(out.errorString());
    if (!out.commit())
        return fail(out.errorString());

    m_exists = true;
    m_readable = true;
    adopt(std::move(text));
    return {};
}

} // namespace terminal
