#pragma once

#include <Scrambler.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace terminal::testing {

// Any three values do for tests; a delivered terminal reads its own from Deployment.ini.
inline protocol::Scrambler testScrambler()
{
    return protocol::Scrambler({40503u, 2891336453u, 12345u});
}

// A program folder in a temporary directory, with a Settings folder.
class ProgramFolderFixture {
public:
    ProgramFolderFixture() { QDir(m_dir.path()).mkpath(QStringLiteral("Settings")); }

    QString root() const { return m_dir.path(); }
    QString settingsPath() const { return m_dir.path() + QStringLiteral("/Settings/Settings.ini"); }

    void writeSettings(const std::string &bytes) const { writeFile(settingsPath(), bytes); }
    std::string readSettings() const { return readFile(settingsPath()); }

    static void writeFile(const QString &path, const std::string &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace terminal::testing
