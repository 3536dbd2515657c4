/*
 * Stores the reader's chosen camera index in an INI file and decides when a stored value overrides
 * the selection. Every read reloads the file; writes return the file's write result.
 */
#include "CamScannerSettings.h"

#include <ReplyList.h>

#include <QFileInfo>

#include <filesystem>

namespace reader {
namespace {

constexpr char kSection[] = "CamScanner";
constexpr char kCurrentDevice[] = "CurrentDevice";

} // namespace

std::optional<int> storedDeviceToSelect(const std::optional<std::string> &stored, int deviceCount)
{
    // Missing text, or text that does not parse as a number, becomes 0.
    const int index = stored ? protocol::toIntDefault(*stored, 0) : 0;
    // Index 0 is never returned. Since 0 is also the default, a stored 0 keeps whatever selection
    // is current; "1" with one camera gives nothing.
    if (index > 0 && index < deviceCount)
        return index;
    return std::nullopt;
}

CamScannerSettings::CamScannerSettings(QString file) : m_file(std::move(file)) {}

std::optional<std::string> CamScannerSettings::currentDevice()
{
    // Reloaded on each read, so the file's present content is used.
    m_file.reload();
    return m_file.iniValue(kSection, kCurrentDevice);
}

terminal::WriteResult CamScannerSettings::setCurrentDevice(int index)
{
    return m_file.writeValue(kSection, kCurrentDevice, std::to_string(index));
}

QString CamScannerSettings::makeFolder() const
{
    const QString folder = QFileInfo(m_file.path()).absolutePath();
    std::error_code error;
    // The error_code form does not throw. An existing folder is no error, so an empty text comes
    // back.
    std::filesystem::create_directories(folder.toStdString(), error);
    if (!error)
        return {};
    return QStringLiteral("Cannot create the folder %1: %2").arg(folder, QString::fromStdString(error.message()));
}

} // namespace reader
