#pragma once

#include <Scrambler.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace terminal::testing {

// Any three values do for tests; a delivered terminal reads its own from Deployment.ini.
inline protocol::Scrambler testScrambler()
{
    return protocol::Scrambler({40503u, 2891336453u, 12345u});
}

// While it lives, this thread reads and writes files by their permissions alone: root's
// permission override (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) is off, so that a file without read
// permission cannot be read, as for the terminal's user on a shop's workstation. Other users
// have no override to drop.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// A program folder in a temporary directory, with a Settings folder.
class ProgramFolderFixture {
public:
    ProgramFolderFixture() { QDir(m_dir.path()).mkpath(QStringLiteral("Settings")); }

    QString root() const { return m_dir.path(); }
    QString settingsPath() const { return m_dir.path() + QStringLiteral("/Settings/Settings.ini"); }

    void writeSettings(const std::string &bytes) const { writeFile(settingsPath(), bytes); }
    // The settings file stays where it is but nobody may read or write it (see
    // WithoutPermissionOverride for root).
    void lockSettings() const { QFile::setPermissions(settingsPath(), QFileDevice::Permissions()); }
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
