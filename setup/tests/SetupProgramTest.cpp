// The real `stampsetup` program, named for an edition, installs the real terminal into a scratch
// root without a window; the installed terminal then starts from its new folder against the
// reference service on loopback.
#include "SetupTestSupport.h"

#include <ExitCodes.h>
#include <RunningCentral.h>
#include <TestSupport.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace setup::testing;
namespace fs = std::filesystem;

// Creates the QCoreApplication on the first call and returns the same one after that. The static
// argc and argv must outlive it, because Qt keeps references to them. The instance is never
// deleted, so it survives until the test binary exits.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "setup_program_tests";
    static char *argv[] = {name, nullptr};
    static auto *instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Outcome of one child run. exitCode stays -1 on a timeout or a crash. On a timeout, output also
// stays empty.
struct Finished {
    int exitCode = -1;
    std::string output; // standard output, then standard error
};

class SetupProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs an application object before any QProcess is used.
        app();
        m_installer = m_dir.path() / "installer";
        m_root = m_dir.path() / "root";
        fs::create_directories(m_root);
        fs::create_directories(m_installer);
        // copy_file without overwrite throws if the target exists; the scratch folder starts empty
        // for each test.
        fs::copy_file(STAMPWISE_BINARY, m_installer / "stampwise");
        fs::copy_file(KEYBOARD_HOOK_LIBRARY, m_installer / "libKeyboardHook.so");
        writeFile(m_installer / "Setup.ini", "ProjectCode=220100\nTerminalCode=SHOP00001\n");
        writeFile(m_installer / "Deployment.ini", m_central.deploymentText());
        fs::create_directories(m_dir.path() / "run");
        // The folder is owner-only (0700) because it becomes XDG_RUNTIME_DIR below, and Qt
        // complains about a runtime folder with wider permissions.
        fs::permissions(m_dir.path() / "run", fs::perms::owner_all, fs::perm_options::replace);

        // The user's folders, all in the scratch folder; receipts never reach a print server.
        m_env = QProcessEnvironment::systemEnvironment();
        // A value from the developer's own environment is not passed on to the child processes.
        m_env.remove(QStringLiteral("STAMPWISE_HOME"));
        m_env.insert(QStringLiteral("HOME"), path(m_dir.path() / "home"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), path(m_dir.path() / "home/.local/share"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(m_dir.path() / "home/.config"));
        // This folder is never created; the first test checks that nothing is written under it.
        m_env.insert(QStringLiteral("XDG_DATA_DIRS"), path(m_dir.path() / "system"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(m_dir.path() / "run"));
        // The offscreen platform lets both programs start without any display.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/stampwise-tests/cupsd.sock"));
    }

    void TearDown() override
    {
        // Stops a terminal that is still running, waiting up to 5 s, so it does not outlive the
        // scratch folder it runs from.
        if (m_terminal.state() != QProcess::NotRunning) {
            m_terminal.kill();
            m_terminal.waitForFinished(5000);
        }
    }

    // The installer under the name `name` in the installer's folder.
    fs::path installerNamed(const std::string &name) const
    {
        const fs::path installer = m_installer / name;
        // Overwriting lets one test ask for the same name twice, as the second test does with
        // "stampsetup".
        fs::copy_file(STAMPSETUP_BINARY, installer, fs::copy_options::overwrite_existing);
        return installer;
    }

    // Starts the program with the fixture's environment and waits up to 60 s. Standard output
    // comes first and standard error after it, so their lines are not interleaved.
    Finished run(const fs::path &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(path(program), arguments);
        Finished finished;
        if (!process.waitForFinished(60000))
            return finished;
        finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        finished.output = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
        return finished;
    }

    static QString path(const fs::path &p) { return QString::fromStdString(p.string()); }

    central::testing::RunningCentral m_central;
    protocol::testing::TempDir m_dir;
    fs::path m_installer;
    fs::path m_root;
    QProcessEnvironment m_env;
    // The last member declared, so it is destroyed first, before the service and the scratch
    // folder.
    QProcess m_terminal;
};

TEST_F(SetupProgramTest, AnEditionsInstallerInstallsATerminalThatStartsFromItsFolder)
{
    const Finished installed =
        run(installerNamed("TessaroConnectSetup"), {QStringLiteral("--unattended"), QStringLiteral("--root"), path(m_root)});
    ASSERT_EQ(installed.exitCode, program::kExitOk) << installed.output;
    // The install folder is named for the edition, not for the installer file.
    const fs::path folder = m_root / "TessaroConnect";
    EXPECT_NE(installed.output.find("installed in " + folder.string()), std::string::npos) << installed.output;
    // Setup.ini's two lines are copied and one language line is added.
    EXPECT_EQ(readFile(folder / "Settings/Settings.ini"), "ProjectCode=220100\nTerminalCode=SHOP00001\nlanguage=4\n");
    // Deployment.ini ends up readable and writable by the owner only (0600).
    EXPECT_EQ(permissionsOf(folder / "Settings/Deployment.ini"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(folder / "libKeyboardHook.so"));
    EXPECT_NE(readFile(m_dir.path() / "home/.local/share/applications/TessaroConnect.desktop")
                  .find("Exec=\"" + (folder / "TessaroConnect").string() + "\""),
              std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir.path() / "system/applications")) << "no system folder to write to";

    // The installed binary is renamed for the edition but still reports the terminal's version.
    const Finished version = run(folder / "TessaroConnect", {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, program::kExitOk);
    EXPECT_EQ(version.output, "stampwise " STAMPWISE_VERSION "\n");

    // The station's technician switches the trace on; the terminal finds its files beside itself.
    std::ofstream(folder / "Settings/Settings.ini", std::ios::app) << "[Debug]\nDebug=1\n";
    m_terminal.setProcessEnvironment(m_env);
    // The working folder is deliberately not the install folder, so the terminal must find
    // Settings and write debug.txt by its own location.
    m_terminal.setWorkingDirectory(path(m_dir.path()));
    m_terminal.start(path(folder / "TessaroConnect"), {});
    ASSERT_TRUE(m_terminal.waitForStarted(5000));
    // The settings call answered: the project's receipt printer opens the settings dialog.
    const QDeadlineTimer deadline(30000);
    while (readFile(folder / "debug.txt").find("TfrmSettings.Create") == std::string::npos && !deadline.hasExpired()
           && m_terminal.state() == QProcess::Running)
        QThread::msleep(20);
    EXPECT_NE(readFile(folder / "debug.txt").find("TfrmSettings.Create"), std::string::npos)
        << readFile(folder / "debug.txt") << m_terminal.readAllStandardError().toStdString();
    // A terminal that reached the dialog and then crashed would fail here.
    EXPECT_EQ(m_terminal.state(), QProcess::Running);
}

TEST_F(SetupProgramTest, SaysWhatFailedAndAnswersItsOptionsWithoutADisplay)
{
    // Without Setup.ini the install must fail before anything is written to the root.
    fs::remove(m_installer / "Setup.ini");
    // Qt's own options pass as a window program's.
    const Finished failed = run(installerNamed("stampsetup"), {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                              QStringLiteral("--unattended"), QStringLiteral("--root"),
                                                              path(m_root)});
    EXPECT_EQ(failed.exitCode, program::kExitInstallFailed);
    EXPECT_NE(failed.output.find("Setup.ini needs ProjectCode="), std::string::npos) << failed.output;
    EXPECT_TRUE(fs::is_empty(m_root));

    // With xcb and no DISPLAY a window could not open, so --version, --help and option errors must
    // all be answered without one.
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.remove(QStringLiteral("DISPLAY"));
    const fs::path installer = installerNamed("stampsetup");
    EXPECT_EQ(run(installer, {QStringLiteral("--version")}).output, "stampsetup " STAMPWISE_VERSION "\n");
    const Finished help = run(installer, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, program::kExitOk);
    EXPECT_NE(help.output.find("--unattended"), std::string::npos) << help.output;
    // The help text lists the exit codes with their meanings.
    EXPECT_NE(help.output.find("  6  the installation failed"), std::string::npos) << help.output;
    // Language 5 is outside the accepted range and gives the usage exit code.
    EXPECT_EQ(run(installer, {QStringLiteral("--language"), QStringLiteral("5")}).exitCode, program::kExitUsage);
}

} // namespace
