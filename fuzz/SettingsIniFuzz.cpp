// Settings/Settings.ini: both readings of the file, the station's keys, and the line-preserving
// writes. A written key reads back as written, and a write leaves the other key-list readings alone.
#include "FuzzSupport.h"

#include <LocalSettings.h>
#include <SettingsFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString &settingsPath()
{
    // In memory when the system has it: every write is synced to disk otherwise.
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QTemporaryDir folder(base + QStringLiteral("/fuzz-settings-XXXXXX"));
    static const QString path = [] {
        fuzz::require(folder.isValid(), "a scratch folder for the file");
        return folder.filePath(QStringLiteral("Settings.ini"));
    }();
    return path;
}

void writeFile(std::string_view bytes)
{
    QFile file(settingsPath());
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file can be written");
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    writeFile(fuzz::textOf(data, size));
    terminal::SettingsFile file(settingsPath());
    fuzz::require(file.exists(), "the file was read");

    terminal::TerminalSettings settings;
    terminal::readLocalSettings(file, fuzz::demoScrambler(), settings, false);
    terminal::readLocalSettings(file, fuzz::demoScrambler(), settings, true);

    const auto soundBefore = file.keyValue("sound");
    fuzz::require(static_cast<bool>(file.writeKey(terminal::kTerminalCodeKey, "SHOP00042")), "a key-list write");
    fuzz::require(file.keyValue(terminal::kTerminalCodeKey) == std::optional<std::string>("SHOP00042"),
                  "a written key-list key reads back");
    fuzz::require(file.keyValue("sound") == soundBefore, "a key-list write keeps the other keys");

    fuzz::require(static_cast<bool>(file.writeValue("Printer", "PrintCopies", "3")), "a section write");
    fuzz::require(file.iniValue("Printer", "PrintCopies") == std::optional<std::string>("3"),
                  "a written section key reads back");
    fuzz::require(file.keyValue(terminal::kTerminalCodeKey) == std::optional<std::string>("SHOP00042"),
                  "a section write keeps the key-list key");
    return 0;
}
