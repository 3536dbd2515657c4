/*
 * Helpers for the installer that build values without touching files. They parse Setup.ini into
 * station codes, site and rights text, and check the codes' lengths. They also choose the
 * terminal's language number, build the Settings.ini lines, choose the install root and compose a
 * freedesktop entry. install() combines them.
 */
#include "InstallPlan.h"

#include "SetupTexts.h"

#include <IniFile.h>
#include <LocalSettings.h>

namespace setup {
namespace {

// The terminal's own number for German, distinct from the installer's kGerman.
constexpr int kTerminalGerman = 4;

struct ProjectLanguage {
    std::string_view prefix;
    int language;
};
// Project-code prefixes and the terminal language each one selects, tried in order.
constexpr ProjectLanguage kProjectLanguages[] = {{"10", 2}, {"30", 3}};

// A string value of a desktop entry: backslash and control characters escaped.
QString escapeValue(const QString &text)
{
    // Example: a value holding a backslash, then a line break, then a tab comes out as \\, \n and
    // \t. The entry's value thus stays on one line.
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line: quoted, with the characters desktop entries reserve inside
// quotes escaped, and '%' doubled (field codes).
QString execArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // Example: the argument /opt/a$b becomes "/opt/a\$b" and 50% becomes "50%%".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

SetupFile parseSetupFile(std::string_view text)
{
    const protocol::IniFile ini = protocol::IniFile::parse(text);
    SetupFile file;
    // The station's codes under the names the terminal reads them by.
    file.projectCode = ini.anyValue(terminal::kProjectCodeKey).value_or(std::string());
    file.terminalCode = ini.anyValue(terminal::kTerminalCodeKey).value_or(std::string());
    file.website = QString::fromStdString(ini.anyValue("Website").value_or(std::string()));
    file.rights = QString::fromStdString(ini.anyValue("Rights").value_or(std::string()));
    return file;
}

std::optional<QString> stationCodesError(const SetupFile &file)
{
    const auto name = [](std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); };
    // Lengths are counted in bytes of the std::string, so each non-ASCII character counts as more
    // than one.
    if (file.projectCode.size() != terminal::kProjectCodeLength)
        return QStringLiteral("needs %1= with six characters").arg(name(terminal::kProjectCodeKey));
    if (file.terminalCode.size() != terminal::kTerminalCodeLength)
        return QStringLiteral("needs %1= with nine characters").arg(name(terminal::kTerminalCodeKey));
    return std::nullopt;
}

std::optional<int> terminalLanguage(int installerLanguage, std::string_view projectCode)
{
    // Choosing German overrides any project prefix.
    if (installerLanguage == kGerman)
        return kTerminalGerman;
    for (const auto &row : kProjectLanguages)
        if (projectCode.substr(0, row.prefix.size()) == row.prefix)
            return row.language;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> settingsFileEntries(const SetupFile &station, int installerLanguage)
{
    std::vector<std::pair<std::string, std::string>> entries{
        {std::string(terminal::kProjectCodeKey), station.projectCode},
        {std::string(terminal::kTerminalCodeKey), station.terminalCode}};
    // The language line is added only when one is known, after the two code lines.
    if (const auto language = terminalLanguage(installerLanguage, station.projectCode))
        entries.emplace_back("language", std::to_string(*language));
    return entries;
}

std::string settingsFileText(const SetupFile &station, int installerLanguage)
{
    std::string text;
    for (const auto &[key, value] : settingsFileEntries(station, installerLanguage))
        text += key + '=' + value + '\n';
    return text;
}

QString installRoot(bool optWritable, const QString &homeFolder)
{
    return optWritable ? QStringLiteral("/opt") : homeFolder;
}

QString desktopEntry(const Edition &edition, const QString &program, const QString &folder, const QString &icon)
{
    // Name comes from the product's file name and Comment from its display name.
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%2\nExec=%3\nPath=%4\n")
                        .arg(escapeValue(edition.productFileName), escapeValue(edition.displayName),
                             escapeValue(execArgument(program)), escapeValue(folder));
    if (!icon.isEmpty())
        entry += QStringLiteral("Icon=") + escapeValue(icon) + QLatin1Char('\n');
    return entry + QStringLiteral("Terminal=false\nCategories=Office;\n");
}

} // namespace setup
