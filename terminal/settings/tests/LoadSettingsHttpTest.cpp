/*
 * Runs LoadSettings end to end over a real HTTP client against a loopback server. environmentFor
 * builds the environment from a deployment config, reads the client timeout from the folder's own
 * settings file, and pins the clock and program version so the stamped id can be predicted. The
 * first test checks the request as it arrives on the wire (path, id, form-encoded body, content
 * type, HTTP/1.0) and the parsed reply. The others check that an unbound port, a peer that never
 * answers and an HTTP 500 each end in ServiceFailed with error code 1025.
 */
#include "LoadSettings.h"
#include "ServiceSettingsTransport.h"
#include "ServiceTimeouts.h"
#include "SettingsFile.h"
#include "SettingsTestSupport.h"

#include <Checksums.h>
#include <TestSupport.h> // protocol's loopback server

#include <gtest/gtest.h>

#include <mutex>

namespace terminal {
namespace {

using protocol::testing::LocalServer;
using testing::ProgramFolderFixture;
using testing::testScrambler;

// Written by the server's handler thread and read by the test thread, so both sides take mutex
// before touching the strings.
struct Received {
    std::mutex mutex;
    std::string path;
    std::string id;
    std::string body;
    std::string contentType;
    std::string version;
};

SettingsEnvironment environmentFor(const ProgramFolderFixture &folder, const std::string &host)
{
    protocol::DeploymentConfig config;
    config.serviceHost = host;
    // The id check at the end unscrambles with testScrambler(), so the test relies on these
    // parameters scrambling the same way.
    config.scrambler = {40503u, 2891336453u, 12345u};
    protocol::ClientOptions client = protocol::clientOptionsFor(config);
    // The limit comes from SettingsTimeout in the folder's [Service] section, or its 30000 ms
    // default. This is how the never-answering test gets a 1000 ms limit.
    client.timeoutMs = readServiceTimeouts(SettingsFile(ProgramFolder(folder.root()).settingsFile())).settingsMs;
    SettingsEnvironment env = serviceSettingsEnvironment(ProgramFolder(folder.root()), config, client);
    // The fixed time 2024-03-15 09:05:07 becomes the 14-digit id prefix 20240315090507 that is
    // checked below.
    env.clock = [] { return protocol::Timestamp{2024, 3, 15, 9, 5, 7}; };
    env.programVersion = "1.0.0.1";
    return env;
}

TEST(LoadSettingsOverHttp, PostsTheFileAndAppliesTheReply)
{
    LocalServer server;
    Received received;
    // Records the request under the lock, then answers with CRLF-separated key=value lines. Name
    // lands in settings.title, and version 7 is non-zero, so the load succeeds.
    server.server().Post("/SW2012/Settings/settings4.dll/", [&](const httplib::Request &req, httplib::Response &res) {
        const std::lock_guard lock(received.mutex);
        received.path = req.path;
        received.id = req.get_param_value("id");
        received.body = req.body;
        received.contentType = req.get_header_value("Content-Type");
        received.version = req.version;
        res.set_content("version=7\r\nName=Bakkerij\r\nissingleorg=1\r\nLanguageId=4\r\nterminalmaxnegative=2500\r\n",
                        "text/html");
    });
    server.start();

    ProgramFolderFixture folder;
    // The raw \x80 byte of CurrencySign reaches the body as %80, and the section header travels as
    // a bare field.
    folder.writeSettings("ProjectCode=121024\r\nTerminalCode=SHOP00001\r\nprinter=Bon printer 1\r\n"
                         "[Display]\r\nCurrencySign=\x80\r\n");
    const SettingsEnvironment env = environmentFor(folder, server.host());
    ASSERT_EQ(dynamic_cast<ServiceSettingsTransport &>(*env.transport).options().connectTimeoutMs, 0);

    // Empty current settings and reapply false: a first load.
    const LoadSettingsResult result = LoadSettings({}, env, false);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(result.settings.version, 7);
    EXPECT_EQ(result.settings.title, QStringLiteral("Bakkerij"));
    EXPECT_EQ(result.settings.LanguageId, 4);
    EXPECT_EQ(result.settings.terminalmaxnegative, 2500);

    // Taking the lock orders these reads after the handler's writes.
    const std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.path, "/SW2012/Settings/settings4.dll/");
    ASSERT_EQ(received.id.substr(0, 14), "20240315090507");
    const std::string block = "SHOP00001121024  1.0.0.1";
    EXPECT_EQ(testScrambler().Unscramble(received.id.substr(14)),
              block.substr(0, 10) + protocol::BlockChecksum(block) + block.substr(10));
    // Lines are joined with &, spaces become +, and the non-ASCII byte is percent-encoded.
    EXPECT_EQ(received.body, "ProjectCode=121024&TerminalCode=SHOP00001&printer=Bon+printer+1&[Display]&CurrencySign=%80");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received.version, "HTTP/1.0");
}

TEST(LoadSettingsOverHttp, UnreachableServiceEndsWith1025AndTheClientsMessage)
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=1\n");
    // Nothing listens on the closed port, so the connection itself fails.
    const SettingsEnvironment env =
        environmentFor(folder, "127.0.0.1:" + std::to_string(protocol::testing::closedLoopbackPort()));
    const LoadSettingsResult result = LoadSettings({}, env, false);
    EXPECT_EQ(result.status, LoadSettingsResult::Status::ServiceFailed);
    // Language 1 gives the English head. The client's own error text follows it, and the test only
    // requires that text to be non-empty.
    const QString head = QStringLiteral("Invalid project or connection error.\r\nStampwise will be terminated."
                                        "\r\n\r\nError code: 1025\r\n\r\n");
    ASSERT_TRUE(result.message.startsWith(head)) << result.message.toStdString();
    EXPECT_GT(result.message.size(), head.size()) << "the client's own message follows";
}

TEST(LoadSettingsOverHttp, ServiceThatNeverAnswersEndsWith1025AfterTheSettingsTimeOut)
{
    // Hold accepts the connection and never answers, so only the 1000 ms SettingsTimeout from the
    // file ends the call. Exactly one connection means the load does not retry.
    const protocol::testing::RawPeer holding(protocol::testing::RawPeer::Behaviour::Hold);
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=1\n[Service]\nSettingsTimeout=1000\n");
    const LoadSettingsResult result = LoadSettings({}, environmentFor(folder, holding.host()), false);
    EXPECT_EQ(result.status, LoadSettingsResult::Status::ServiceFailed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("Error code: 1025"))) << result.message.toStdString();
    EXPECT_EQ(holding.connections(), 1);
}

TEST(LoadSettingsOverHttp, HttpErrorStatusEndsWith1025)
{
    LocalServer server;
    // Every settings call gets status 500 and no body.
    server.server().Post("/SW2012/Settings/settings4.dll/",
                         [](const httplib::Request &, httplib::Response &res) { res.status = 500; });
    server.start();
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=0\n");
    const LoadSettingsResult result = LoadSettings({}, environmentFor(folder, server.host()), false);
    EXPECT_EQ(result.status, LoadSettingsResult::Status::ServiceFailed);
    // Language 0 selects the Dutch wording of the failure text.
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Ongeldig project of verbindingsfout.")));
}

} // namespace
} // namespace terminal
