// The terminal's start against real loopback peers: a missing deployment file, a service that
// is not there, and a service that answers.
#include "StartupSequence.h"

#include <TestSupport.h>
#include <ErrorReport.h>
#include <Trace.h>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace terminal {
namespace {

using protocol::testing::LocalServer;
using protocol::testing::readFile;
using protocol::testing::TempDir;
using protocol::testing::writeDeploymentFile;

// Creates any missing parent folders first, so a path such as Settings/Settings.ini can be written
// into a fresh temporary folder; binary mode writes the text's line endings unchanged.
void writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a complete deployment text whose only variable part is the service host; the scrambler
// and barcode values are fixed, and tests that need a broken deployment write their own text
// instead.
std::string deploymentFor(const std::string &host)
{
    return "[Service]\nHost=" + host
        + "\n[Scrambler]\nStart=1846273\nMultiplier=3141592653\nAddend=271828\n"
          "[Barcode]\nCardKey=739150284617302958416029375184\nVoucherKey=3A9F0C27E15B84D6F2A03C9E71B5D4\n";
}

// A service that is reachable but whose settings call names no project.
void answerWithoutTheProject(LocalServer &server)
{
    // The root path answers "ok" and the settings path answers with a version but no project; the
    // tests below expect the start to end in SettingsFailed with error code 1025 against this
    // reply.
    server.server().Get("/", [](const httplib::Request &, httplib::Response &res) { res.set_content("ok", "text/plain"); });
    server.server().Post("/SW2012/Settings/settings4.dll/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("version=0\r\n", "text/plain");
    });
    server.start();
}

// Wraps the temporary folder's path as the program folder that runStartup reads its Settings
// folder and logs from.
ProgramFolder folderOf(const TempDir &dir)
{
    return ProgramFolder(QString::fromStdString(dir.path().string()));
}

TEST(Startup, MissingDeploymentFileIsNamedAndNothingIsCalled)
{
    TempDir dir;
    // With no Settings/Deployment.ini at all the start must stop at the deployment check; the
    // message must name the file, and no conn.txt shows that no connection was logged.
    const StartupOutcome outcome = runStartup(folderOf(dir));
    EXPECT_EQ(outcome.status, StartupOutcome::Status::DeploymentInvalid);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Deployment.ini"))) << outcome.message.toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "conn.txt"));
}

TEST(Startup, InvalidDeploymentKeyIsNamed)
{
    TempDir dir;
    // Start is not a number and the other scrambler and barcode keys are absent; the message must
    // name the Start key, not only the file.
    writeDeploymentFile(dir.path() / "Settings/Deployment.ini", "[Service]\nHost=127.0.0.1:1\n[Scrambler]\nStart=x\n");
    const StartupOutcome outcome = runStartup(folderOf(dir));
    EXPECT_EQ(outcome.status, StartupOutcome::Status::DeploymentInvalid);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Start"))) << outcome.message.toStdString();
}

TEST(Startup, DeploymentFileTheGroupCanReadStopsTheStartWithTheMendingCommand)
{
    TempDir dir;
    const std::filesystem::path deployment = dir.path() / "Settings/Deployment.ini";
    writeDeploymentFile(deployment, deploymentFor("127.0.0.1:1"));
    // Adding group read makes the file readable by others than its owner; the start must refuse it
    // although every key is valid, and the message must give the exact chmod 600 command for the
    // same path.
    std::filesystem::permissions(deployment, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
    const StartupOutcome outcome = runStartup(folderOf(dir));
    EXPECT_EQ(outcome.status, StartupOutcome::Status::DeploymentInvalid);
    EXPECT_EQ(outcome.message.toStdString(), deployment.string() + " can be read or changed by others than its owner; "
                                                 "run: chmod 600 " + deployment.string());
    // No parsed deployment is handed back when the file is refused, and no connection log is
    // created.
    EXPECT_FALSE(outcome.deployment);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "conn.txt"));
}

TEST(Startup, TraceConnectionLogAndErrorLogsAreOwnerOnly)
{
    TempDir dir;
    LocalServer server;
    answerWithoutTheProject(server);
    writeDeploymentFile(dir.path() / "Settings/Deployment.ini", deploymentFor(server.host()));
    // The station file carries ProjectCode, TerminalCode and Debug=1 under [Debug], which is what
    // this test counts on for both debug.txt and conn.txt to be written during the start.
    writeFile(dir.path() / "Settings/Settings.ini", "ProjectCode=220100\nTerminalCode=SHOP00001\n[Debug]\nDebug=1\n");
    // Left readable by everyone by an older version: tightened when next written.
    for (const char *name : {"debug.txt", "conn.txt"}) {
        writeFile(dir.path() / name, "earlier\n");
        // 0644 gives read to group and others, so the later comparison with 0600 only passes if
        // writing the file tightened it.
        std::filesystem::permissions(dir.path() / name, std::filesystem::perms(0644));
    }

    runStartup(folderOf(dir));
    // Reporting a program error is what puts a file into the log folder, the third file checked
    // below.
    protocol::ReportProgramError("220100", "EAccessViolation card 100001");
    protocol::configureTrace({}, false);

    std::vector<std::filesystem::path> written{dir.path() / "debug.txt", dir.path() / "conn.txt"};
    for (const auto &entry : std::filesystem::directory_iterator(dir.path() / "log"))
        written.push_back(entry.path());
    // Exactly three files must be found, the two logs plus one entry in log; an extra or missing
    // error log fails here before any permissions are compared.
    ASSERT_EQ(written.size(), 3u);
    for (const std::filesystem::path &file : written) {
        // Each file must differ from the seeded "earlier\n", showing it was rewritten and not just
        // left with its old mode changed.
        EXPECT_NE(readFile(file), "earlier\n") << file << " was not written";
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600)) << file;
    }
}

TEST(Startup, ClosedPortEndsWithTheNoConnectionMessage)
{
    TempDir dir;
    // A port nobody listens on: bind a server, note its port, stop it.
    int closedPort = 0;
    {
        LocalServer server;
        server.start();
        // The port is read while the server is up; leaving the block destroys the server, so
        // nothing listens there when the start tries to connect.
        closedPort = server.port();
    }
    writeDeploymentFile(dir.path() / "Settings/Deployment.ini",
                        deploymentFor("127.0.0.1:" + std::to_string(closedPort)));
    writeFile(dir.path() / "Settings/Settings.ini", "ProjectCode=220100\nTerminalCode=SHOP00001\n");
    const StartupOutcome outcome = runStartup(folderOf(dir));
    EXPECT_EQ(outcome.status, StartupOutcome::Status::NoConnection);
    EXPECT_EQ(outcome.message, QStringLiteral("Stampwise kan geen internet verbinding maken.."));
    // conn.txt must exist although the connection failed: the attempt itself is logged.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "conn.txt"));
}

TEST(Startup, ReachableServiceWithoutTheProjectEndsWithError1025)
{
    TempDir dir;
    LocalServer server;
    answerWithoutTheProject(server);
    writeDeploymentFile(dir.path() / "Settings/Deployment.ini", deploymentFor(server.host()));
    writeFile(dir.path() / "Settings/Settings.ini",
              "ProjectCode=220100\nTerminalCode=SHOP00001\nlanguage=1\n[Debug]\nDebug=1\n");
    const StartupOutcome outcome = runStartup(folderOf(dir));
    protocol::configureTrace({}, false);
    EXPECT_EQ(outcome.status, StartupOutcome::Status::SettingsFailed);
    // Traced with the terminal's short date and long time: "15-3-2024 09:05 try post:...".
    const std::string traced = readFile(dir.path() / "debug.txt");
    // With std::regex's default grammar ^ matches only at the very start of the string, so the
    // first traced line of debug.txt must carry the date, time and "try post:".
    EXPECT_TRUE(std::regex_search(traced, std::regex(R"(^\d{1,2}-\d{1,2}-\d{4} \d\d:\d\d try post:)"))) << traced;
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Error code: 1025"))) << outcome.message.toStdString();

    // Without a terminal code the station itself names no valid project: no call, no 1025.
    writeFile(dir.path() / "Settings/Settings.ini", "ProjectCode=220100\n");
    const StartupOutcome invalid = runStartup(folderOf(dir));
    EXPECT_EQ(invalid.status, StartupOutcome::Status::InvalidProject);
    EXPECT_TRUE(invalid.message.startsWith(QStringLiteral("Invalid project."))) << invalid.message.toStdString();
}

} // namespace
} // namespace terminal
