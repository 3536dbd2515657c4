#pragma once

#include <SettingsFile.h>

#include <QString>

#include <optional>
#include <string>

namespace reader {

// The camera the stored index selects when the camera starts: the index when it is above 0 and
// below the number of cameras; otherwise nothing, and the selection stays as it is. An absent or
// unreadable value counts as 0.
std::optional<int> storedDeviceToSelect(const std::optional<std::string> &stored, int deviceCount);

// The reader's own settings file, Settings/settings.ini in the program folder: [CamScanner]
// CurrentDevice, the index of the chosen camera as decimal text.
class CamScannerSettings
{
public:
    static constexpr char kRelativePath[] = "Settings/settings.ini";

    explicit CamScannerSettings(QString file);

    // Read from the file as it is now.
    std::optional<std::string> currentDevice();
    terminal::WriteResult setCurrentDevice(int index);

    // Makes the folder of the file when it is missing; the sentence to show when that fails,
    // else an empty text.
    QString makeFolder() const;

private:
    terminal::SettingsFile m_file;
};

} // namespace reader
