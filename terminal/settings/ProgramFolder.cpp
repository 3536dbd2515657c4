/*
 * Resolves every file and folder the terminal uses relative to one root, which fromEnvironment
 * chooses and the constructor normalises once.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace terminal {

// cleanPath removes duplicate and trailing separators, so path() can join with a single '/'.
ProgramFolder::ProgramFolder(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

ProgramFolder ProgramFolder::fromEnvironment()
{
    // An empty STAMPWISE_HOME counts as unset.
    const QString home = qEnvironmentVariable("STAMPWISE_HOME");
    if (!home.isEmpty())
        return ProgramFolder(home);
    // Without a QCoreApplication instance, the /proc/self/exe link is resolved instead to find the
    // executable's folder.
    if (QCoreApplication::instance())
        return ProgramFolder(QCoreApplication::applicationDirPath());
    return ProgramFolder(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path());
}

QString ProgramFolder::path(const QString &relative) const
{
    // relative is appended as given, without checking that it exists.
    return m_root + QLatin1Char('/') + relative;
}

QString ProgramFolder::settingsFile() const
{
    return path(QStringLiteral("Settings/Settings.ini"));
}

QString ProgramFolder::deploymentFile() const
{
    return path(QStringLiteral("Settings/Deployment.ini"));
}

QString ProgramFolder::traceFile() const
{
    return path(QStringLiteral("debug.txt"));
}

QString ProgramFolder::connectionLog() const
{
    return path(QStringLiteral("conn.txt"));
}

QString ProgramFolder::logFolder() const
{
    return path(QStringLiteral("log"));
}

QString ProgramFolder::imagesFolder() const
{
    return path(QStringLiteral("images"));
}

QString ProgramFolder::dbFolder() const
{
    return path(QStringLiteral("db"));
}

QString ProgramFolder::logoFile() const
{
    // On the original platform "settings" and "Settings" were one folder; here both are looked at.
    for (const char *folder : {"settings", "Settings"})
        for (const char *extension : {"bmp", "jpg", "png"}) {
            const QString candidate = path(QStringLiteral("%1/logo.%2").arg(QLatin1String(folder), QLatin1String(extension)));
            // isFile rejects a directory that has the logo's name.
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    return {};
}

} // namespace terminal
