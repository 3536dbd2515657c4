#pragma once

#include "Edition.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace setup {

// Files the installer reads beside itself, besides the product program.
inline constexpr char16_t kSetupFile[] = u"Setup.ini";          // the station's codes, the maker's site
inline constexpr char16_t kDeploymentFile[] = u"Deployment.ini"; // installed as Settings/Deployment.ini
inline constexpr char16_t kLogoFile[] = u"logo.png";             // installed into Settings/
// Our build names the terminal program so; an edition's program file may carry its own name.
inline constexpr char16_t kTerminalProgram[] = u"stampwise";

// Setup.ini beside the installer: lines key=value, looked up by key wherever they stand.
struct SetupFile {
    std::string projectCode;  // ProjectCode: six characters
    std::string terminalCode; // TerminalCode: nine characters
    QString website;          // Website: the maker's site behind the rights line (http or https)
    QString rights;           // Rights: the rights line's text
};
SetupFile parseSetupFile(std::string_view text);
// What is wrong with the station's codes ("needs ProjectCode= ..."), to follow the file's path;
// nothing when both are usable.
std::optional<QString> stationCodesError(const SetupFile &file);

// The language line Settings.ini gets: 4 (German) when German was chosen; otherwise 2 for
// projects beginning "10", 3 for those beginning "30"; else none.
std::optional<int> terminalLanguage(int installerLanguage, std::string_view projectCode);

// The installer's lines of Settings/Settings.ini, key and value: the station's codes and the
// language line when there is one.
std::vector<std::pair<std::string, std::string>> settingsFileEntries(const SetupFile &station, int installerLanguage);
// Settings/Settings.ini written anew: those lines alone.
std::string settingsFileText(const SetupFile &station, int installerLanguage);

// The install root: /opt when it may be written, else the user's home folder.
QString installRoot(bool optWritable, const QString &homeFolder);

// A freedesktop entry that starts `program` in `folder`, named after the product's file name,
// with its display name as description; `icon` may be empty.
QString desktopEntry(const Edition &edition, const QString &program, const QString &folder, const QString &icon);

} // namespace setup
