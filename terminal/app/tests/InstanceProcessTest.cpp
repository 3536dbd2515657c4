// The real `stampwise` program twice against a loopback service: the second start hands over
// to the first and ends without starting up; `stampwise --wake` reaches the running terminal.
#include <ExitCodes.h>
#include <TestSupport.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

using protocol::testing::LocalServer;
using protocol::testing::TempDir;

// Qt allows one application object, so it is built once on first use and never deleted; argc and
// argv are static because the object keeps referring to them.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "terminal_app_instance_tests";
    static char *argv[] = {name, nullptr};
    static auto *instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Creates missing parent folders first; binary mode keeps the text's line endings exactly as
// given.
void writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path &path)
{
    return protocol::testing::readFile(path);
}

// Waits until the file holds `text` (the terminal writes its trace as it goes).
bool waitForText(const std::filesystem::path &path, const std::string &text, int limitMs = 20000)
{
    // Rereads the whole file every 20 ms; with the default limit it gives up after 20 s.
    const QDeadlineTimer deadline(limitMs);
    while (!deadline.hasExpired()) {
        if (readFile(path).find(text) != std::string::npos)
            return true;
        QThread::msleep(20);
    }
    return false;
}

class InstanceProcessTest : public ::testing::Test {
protected:
    // Starts a loopback service that answers the root path and the settings request, writes
    // deployment and settings files under a private home with debug tracing on, and builds an
    // environment that points the program at that home and runtime folder and draws off-screen.
    void SetUp() override
    {
        app();
        m_server.server().Get("/", [](const httplib::Request &, httplib::Response &res) { res.set_content("ok", "text/plain"); });
        m_server.server().Post("/SW2012/Settings/settings4.dll/", [this](const httplib::Request &, httplib::Response &res) {
            // Each start that gets through to its start-up makes one settings request, so this
            // count tells which starts really started up.
            ++m_settingsCalls;
            res.set_content("version=3\r\nLanguageId=1\r\ncardreadertype=2\r\nSW_Login=0\r\nName=Demo Shop\r\n"
                            "issingleorg=1\r\n",
                            "text/plain");
        });
        m_server.start();
        const std::filesystem::path home = m_dir.path() / "terminal";
        protocol::testing::writeDeploymentFile(
            home / "Settings/Deployment.ini",
            "[Service]\nHost=" + m_server.host()
                + "\n[Scrambler]\nStart=1846273\nMultiplier=3141592653\nAddend=271828\n"
                  "[Barcode]\nCardKey=739150284617302958416029375184\nVoucherKey=3A9F0C27E15B84D6F2A03C9E71B5D4\n");
        writeFile(home / "Settings/Settings.ini", "ProjectCode=220100\nTerminalCode=SHOP00001\n[Debug]\nDebug=1\n");
        // The user's runtime folder, private as the terminal requires it.
        std::filesystem::create_directories(m_dir.path() / "run");
        // Owner-only access, replacing whatever the default permissions were.
        std::filesystem::permissions(m_dir.path() / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        m_trace = home / "debug.txt";

        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("STAMPWISE_HOME"), QString::fromStdString(home.string()));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((m_dir.path() / "run").string()));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Kills any program a failed test left running, so it cannot keep its socket into the next
    // test.
    void TearDown() override
    {
        for (QProcess *process : {&m_first, &m_second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    void startProgram(QProcess &process, const QStringList &arguments = {})
    {
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral(STAMPWISE_BINARY), arguments);
        // ASSERT in a helper ends only this helper; the calling test carries on.
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    int runToEnd(const QStringList &arguments)
    {
        QProcess process;
        startProgram(process, arguments);
        EXPECT_TRUE(process.waitForFinished(15000));
        // A crash or kill gives -1 rather than a misleading exit code; a timeout is recorded as a
        // failure, but the status is still read.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    TempDir m_dir;
    LocalServer m_server;
    // Atomic because the service's handler writes it while the test reads it.
    std::atomic<int> m_settingsCalls{0};
    std::filesystem::path m_trace;
    QProcessEnvironment m_env;
    QProcess m_first;
    QProcess m_second;
};

TEST_F(InstanceProcessTest, SecondStartHandsOverAndWakeReachesTheFirst)
{
    // Nobody runs yet: the wake-up switch says so.
    EXPECT_EQ(runToEnd({QStringLiteral("--wake")}), program::kExitUnavailable);

    startProgram(m_first);
    // The first terminal counts as up once its trace holds this text.
    ASSERT_TRUE(waitForText(m_trace, "BlendTimerTimer")) << readFile(m_trace);
    // Exactly one settings request: the first start went through its start-up.
    EXPECT_EQ(m_settingsCalls.load(), 1);
    // Its socket is in the user's private runtime folder.
    EXPECT_TRUE(std::filesystem::is_socket(m_dir.path() / "run/PH.Stampwise2012_!"));

    startProgram(m_second);
    ASSERT_TRUE(m_second.waitForFinished(15000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    // The first got "1"; the second never started up (one settings call in all).
    EXPECT_TRUE(waitForText(m_trace, "Second instance started")) << readFile(m_trace);
    EXPECT_EQ(m_settingsCalls.load(), 1);
    // Handing over leaves the first terminal running.
    EXPECT_EQ(m_first.state(), QProcess::Running);

    // --wake now finds the running terminal and ends with 0.
    EXPECT_EQ(runToEnd({QStringLiteral("--wake")}), 0);
    EXPECT_TRUE(waitForText(m_trace, "Wake-up")) << readFile(m_trace);
    EXPECT_EQ(m_first.state(), QProcess::Running);

    // A terminating signal ends it the normal way: the program end writes the keyboard keys
    // and keeps the file's other lines.
    m_first.terminate();
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(m_first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_first.exitCode(), 0);
    const std::string settings = readFile(m_dir.path() / "terminal/Settings/Settings.ini");
    // rfind at position 0 checks that the file starts with the two original lines, directly
    // followed by the keyboard lines the program end wrote.
    EXPECT_EQ(settings.rfind("ProjectCode=220100\nTerminalCode=SHOP00001\nShowKeyboard=0\nkbleft=", 0), 0u) << settings;
    EXPECT_NE(settings.find("\n[Debug]\nDebug=1\n"), std::string::npos) << settings;
    // Once the terminal has ended, nothing answers the wake-up.
    EXPECT_EQ(runToEnd({QStringLiteral("--wake")}), program::kExitUnavailable);
}

TEST_F(InstanceProcessTest, AKilledTerminalsSocketIsTakenOverByTheNextStart)
{
    // A killed terminal leaves its socket behind, yet --wake still reports that nobody runs, and
    // the next start takes the socket over and goes through its own start-up.
    startProgram(m_first);
    ASSERT_TRUE(waitForText(m_trace, "BlendTimerTimer")) << readFile(m_trace);
    m_first.kill(); // no chance to remove its socket
    ASSERT_TRUE(m_first.waitForFinished(5000));
    EXPECT_EQ(runToEnd({QStringLiteral("--wake")}), program::kExitUnavailable);

    startProgram(m_second);
    const QDeadlineTimer deadline(20000);
    // Polls for up to 20 s until the second start's settings request arrives.
    while (m_settingsCalls.load() < 2 && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(m_settingsCalls.load(), 2);
    EXPECT_EQ(m_second.state(), QProcess::Running);
    // The new owner of the socket answers --wake.
    EXPECT_EQ(runToEnd({QStringLiteral("--wake")}), 0);
}

// --help and --version answer without a display and without starting; a wrong command line is
// refused with the usage code before anything starts.
TEST_F(InstanceProcessTest, CommandLineAnswersWithoutStarting)
{
    // An X11 platform with no DISPLAY: opening a window would fail, so each expected answer shows
    // the program ended before any window.
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.remove(QStringLiteral("DISPLAY"));
    const struct {
        QStringList arguments;
        int exitCode;
        const char *output;
    } cases[] = {
        {{QStringLiteral("--version")}, program::kExitOk, "stampwise " STAMPWISE_VERSION "\n"},
        {{QStringLiteral("--help")}, program::kExitOk, "--hash-secret"},
        {{QStringLiteral("--no-such-option")}, program::kExitUsage, "no-such-option"},
        {{QStringLiteral("extra")}, program::kExitUsage, "unexpected argument: extra"},
    };
    for (const auto &c : cases) {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral(STAMPWISE_BINARY), c.arguments);
        ASSERT_TRUE(process.waitForFinished(15000));
        // Output and error are searched together.
        const std::string output = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), c.exitCode) << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << output;
    }
    // No case got as far as the start-up's settings request.
    EXPECT_EQ(m_settingsCalls.load(), 0);
}

} // namespace
