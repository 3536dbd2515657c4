/*
 * Checks how ProgramFolder derives its paths. The settings and deployment files sit under
 * Settings/, and the trace file, connection log and log folder sit directly below the root. The
 * root comes from an environment variable or else the executable's folder, and the logo is
 * searched in a fixed order of preference.
 */
#include "ProgramFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace terminal {
namespace {

using testing::ProgramFolderFixture;

TEST(ProgramFolder, FilesBelowTheFolder)
{
    // The trailing slash of the root does not double in the derived paths.
    const ProgramFolder folder(QStringLiteral("/opt/stampwise/"));
    EXPECT_EQ(folder.settingsFile(), QStringLiteral("/opt/stampwise/Settings/Settings.ini"));
    EXPECT_EQ(folder.deploymentFile(), QStringLiteral("/opt/stampwise/Settings/Deployment.ini"));
    EXPECT_EQ(folder.traceFile(), QStringLiteral("/opt/stampwise/debug.txt"));
    EXPECT_EQ(folder.connectionLog(), QStringLiteral("/opt/stampwise/conn.txt"));
    EXPECT_EQ(folder.logFolder(), QStringLiteral("/opt/stampwise/log"));
}

TEST(ProgramFolder, HomeFromTheEnvironmentElseTheExecutablesFolder)
{
    ::setenv("STAMPWISE_HOME", "/srv/shop1", 1);
    EXPECT_EQ(ProgramFolder::fromEnvironment().root(), QStringLiteral("/srv/shop1"));
    ::unsetenv("STAMPWISE_HOME");
    const QString root = ProgramFolder::fromEnvironment().root();
    // Without the variable, the root is the folder that holds the test binary.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/terminal_settings_tests"))) << root.toStdString();
}

TEST(ProgramFolder, LogoBmpThenJpgThenPng)
{
    ProgramFolderFixture fixture;
    const ProgramFolder folder(fixture.root());
    // With no logo file present, the result is an empty string.
    EXPECT_TRUE(folder.logoFile().isEmpty());
    QDir(fixture.root()).mkpath(QStringLiteral("settings"));
    ProgramFolderFixture::writeFile(fixture.root() + QStringLiteral("/settings/logo.png"), "png");
    EXPECT_EQ(folder.logoFile(), fixture.root() + QStringLiteral("/settings/logo.png"));
    ProgramFolderFixture::writeFile(fixture.root() + QStringLiteral("/settings/logo.jpg"), "jpg");
    EXPECT_EQ(folder.logoFile(), fixture.root() + QStringLiteral("/settings/logo.jpg"));
    ProgramFolderFixture::writeFile(fixture.root() + QStringLiteral("/settings/logo.bmp"), "bmp");
    // Each file adds a higher preference: png alone, then jpg over png, then bmp over both.
    EXPECT_EQ(folder.logoFile(), fixture.root() + QStringLiteral("/settings/logo.bmp"));
}

} // namespace
} // namespace terminal
