#include "CentralTestSupport.h"
#include "StampcentralProgram.h"
#include "TestCertificates.h"

#include "ReplyList.h"
#include <ExitCodes.h>
#include "ServiceClient.h"
#include "TokenForms.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace central::testing;

namespace {

// A seeded service on a free port of 127.0.0.1.
struct StartedProgram {
    TempDir dir;
    std::unique_ptr<Program> program;
    int port = 0;

    StartedProgram()
    {
        writeDeployment(dir.file("Deployment.ini"));
        program = std::make_unique<Program>(std::vector<std::string>{
            "--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
            dir.file("Deployment.ini")});
        port = program->listeningPort();
    }
};

TEST(StampcentralProgram, servesTheSeededCardAndStopsCleanly)
{
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    Program program({"--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("Deployment.ini")});
    ASSERT_TRUE(program.started());

    std::vector<std::string> output;
    const int port = program.listeningPort(&output);
    ASSERT_GT(port, 0) << "no listening line";
    for (const std::string &text : output)
        EXPECT_EQ(text.find(std::to_string(kConstants.multiplier)), std::string::npos) << "a constant was printed";

    const protocol::Scrambler scrambler(kConstants);
    httplib::Client client("127.0.0.1", port);
    protocol::ReplyList reply;
    // Two tries, in case the day changes between building the token and the service's check.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string token = protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), "220100",
                                                            "220100", "100001", "0000000000");
        const auto result = client.Get(("/SW2012/Card/Card4.dll/?id=" + token).c_str());
        ASSERT_TRUE(result);
        reply = protocol::ParseReply(result->body);
        if (protocol::ErrorCode(reply) != "1003")
            break;
    }
    EXPECT_EQ(reply.unscrambled("CARDCARDNBR", scrambler), "100001");
    EXPECT_EQ(reply.unscrambled("CARDBALANCE", scrambler), "1250");

    EXPECT_EQ(program.finish(SIGTERM), 0);
}

TEST(StampcentralProgram, loadsAPostcodeFileWholeOrNotAtAll)
{
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    const auto run = [&](const std::string &csv, std::vector<std::string> *output) {
        std::ofstream(dir.file("postcodes.csv")) << csv;
        Program program({"--seed", "--postcodes", dir.file("postcodes.csv"), "--listen", "127.0.0.1:0", "--db",
                         dir.file("central.db"), "--deployment", dir.file("Deployment.ini")});
        const int port = program.listeningPort(output);
        return port > 0 ? program.finish(SIGTERM) : program.finish(0);
    };
    const auto streetOf = [&](const char *postcode, long long number) {
        const auto range = central::Store(dir.file("central.db")).postcodeAddress(postcode, number);
        return range ? range->street : std::string("(none)");
    };

    std::vector<std::string> output;
    EXPECT_EQ(run("postcode;first;last;street;city;province\n1011 AB;1;9;Dam;Amsterdam;Noord-Holland\n"
                  "1011 AB;10;20;Damrak;Amsterdam;Noord-Holland\n",
                  &output),
              0);
    EXPECT_NE(std::find(output.begin(), output.end(), "loaded 2 postcode ranges from " + dir.file("postcodes.csv")),
              output.end());
    EXPECT_EQ(streetOf("1011AB", 12), "Damrak");
    EXPECT_EQ(streetOf("1234AB", 12), "(none)") << "the file replaces the demo table";

    output.clear();
    EXPECT_EQ(run("1012 JS;1;9;Dam;Amsterdam;Noord-Holland\n1012 JS;5;12;Damrak;Amsterdam;Noord-Holland\n", &output),
              program::kExitConfiguration);
    EXPECT_NE(std::find_if(output.begin(), output.end(),
                           [](const std::string &line) {
                               return line.find("postcodes.csv line 2: the house numbers overlap") != std::string::npos;
                           }),
              output.end());
    EXPECT_EQ(streetOf("1012JS", 1), "(none)") << "nothing of a refused file is loaded";
    EXPECT_EQ(streetOf("1011AB", 12), "Damrak");
}

// --version and --help answer before any file is read; the help lists the exit codes.
TEST(StampcentralProgram, answersVersionAndHelpWithoutStarting)
{
    Program version({"--version"});
    EXPECT_EQ(version.readLine(), "stampcentral " STAMPWISE_VERSION);
    EXPECT_EQ(version.finish(0), program::kExitOk);

    Program help({"--help"});
    std::string output;
    // The help has blank lines between its parts; the end of the output reads empty as well.
    for (int i = 0; i < 40; ++i)
        output += help.readLine() + "\n";
    EXPECT_EQ(help.finish(0), program::kExitOk);
    EXPECT_NE(output.find("--version"), std::string::npos) << output;
    EXPECT_NE(output.find("  3  a settings, deployment"), std::string::npos) << output;
}

TEST(StampcentralProgram, refusesAMissingDeploymentFile)
{
    TempDir dir;
    Program program({"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("missing.ini")});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.finish(0), program::kExitConfiguration);
}

TEST(StampcentralProgram, refusesADeploymentFileOthersCanRead)
{
    TempDir dir;
    const std::string deployment = dir.file("Deployment.ini");
    writeDeployment(deployment, 0644);
    Program program({"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment", deployment});
    ASSERT_TRUE(program.started());
    const std::string message = program.readLine();
    EXPECT_NE(message.find("chmod 600 " + deployment), std::string::npos) << message;
    EXPECT_EQ(program.finish(0), program::kExitConfiguration);
}

TEST(StampcentralProgram, servesHttpsWithCertAndKey)
{
    TempDir dir;
    const TestCertificates files = makeTestCertificates(dir.path().string());
    writeDeployment(dir.file("Deployment.ini"));
    Program program({"--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("Deployment.ini"), "--cert", files.certificateFile, "--key", files.keyFile});
    const int port = program.listeningPort();
    ASSERT_GT(port, 0) << "no listening line";

    protocol::ClientOptions options;
    options.caFile = files.caFile;
    const std::string host = "https://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(protocol::ServiceGet(protocol::serviceUrl(host, "/"), options).empty(), false);
    EXPECT_THROW(protocol::ServiceGet(protocol::serviceUrl(host, "/")), protocol::ServiceError)
        << "a client without the CA";
    EXPECT_EQ(program.finish(SIGTERM), 0);
}

TEST(StampcentralProgram, refusesToStartWithoutAUsableCertificateAndKey)
{
    TempDir dir;
    const TestCertificates files = makeTestCertificates(dir.path().string());
    writeDeployment(dir.file("Deployment.ini"));
    const std::string openKey = dir.file("open.key");
    std::filesystem::copy_file(files.keyFile, openKey);
    chmod(openKey.c_str(), 0644);
    const struct {
        std::string certificate;
        std::string key;
        int exitCode;
        std::string message;
    } cases[] = {
        {dir.file("missing.pem"), files.keyFile, program::kExitConfiguration, "cannot load the certificate " + dir.file("missing.pem")},
        {files.caFile, files.keyFile, program::kExitConfiguration, "does not belong to the certificate " + files.caFile},
        {files.certificateFile, files.otherKeyFile, program::kExitConfiguration, "the key " + files.otherKeyFile + " does not belong"},
        {files.certificateFile, files.certificateFile, program::kExitConfiguration, "cannot load the key " + files.certificateFile},
        {files.certificateFile, openKey, program::kExitConfiguration, "chmod 600 " + openKey},
        // A pass phrase would be asked for on the terminal: the start would wait for it.
        {files.certificateFile, files.lockedKeyFile, program::kExitConfiguration, "cannot load the key " + files.lockedKeyFile},
        {files.certificateFile, "", program::kExitUsage, "--cert and --key go together"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                                      dir.file("Deployment.ini"), "--cert", c.certificate};
        if (!c.key.empty())
            args.insert(args.end(), {"--key", c.key});
        Program program(args);
        std::string output;
        for (std::string line; !(line = program.readLine()).empty();)
            output += line + "\n";
        EXPECT_EQ(program.finish(0), c.exitCode) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    }
}

// A second service on a busy port would split the bookings between two databases.
TEST(StampcentralProgram, refusesAPortInUse)
{
    StartedProgram first;
    ASSERT_GT(first.port, 0);
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    Program second({"--listen", "127.0.0.1:" + std::to_string(first.port), "--db", dir.file("central.db"),
                    "--deployment", dir.file("Deployment.ini")});
    std::string line;
    std::string output;
    while (!(line = second.readLine()).empty())
        output += line + "\n";
    EXPECT_EQ(second.finish(0), program::kExitUnavailable);
    EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + std::to_string(first.port) + ": Address already in use"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos);
    EXPECT_EQ(first.program->finish(SIGTERM), 0);
}

// The kernel reports a listening socket's backlog as its send queue.
TEST(StampcentralProgram, listensWithABacklogOfAtLeast128)
{
    StartedProgram service;
    ASSERT_GT(service.port, 0);
    const std::string command = "ss -Hltn 'sport = :" + std::to_string(service.port) + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    const bool read = fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    if (!read)
        GTEST_SKIP() << "ss shows no sockets here";
    std::istringstream fields(line);
    std::string state;
    long receiveQueue = 0;
    long backlog = 0;
    fields >> state >> receiveQueue >> backlog;
    EXPECT_GE(backlog, 128) << line;
}

// Eight clients that send a byte now and then held every worker of the service and kept it from
// stopping.
TEST(StampcentralProgram, slowClientsNeitherStarveTheServiceNorDelayItsStop)
{
    StartedProgram service;
    ASSERT_GT(service.port, 0);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 8; ++i)
        slow.push_back(std::make_unique<RawConnection>(service.port));
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        for (int round = 0; !done; ++round) {
            for (auto &connection : slow)
                connection->send(round == 0 ? "GET / HTTP/1.1\r\n" : "X");
            for (int i = 0; i < 20 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    const protocol::Scrambler scrambler(kConstants);
    httplib::Client client("127.0.0.1", service.port);
    std::string balance;
    for (int attempt = 0; attempt < 2 && balance.empty(); ++attempt) {
        const std::string token = protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), "220100",
                                                            "220100", "100001", "0000000000");
        if (const auto result = client.Get(("/SW2012/Card/Card4.dll/?id=" + token).c_str()))
            balance = protocol::ParseReply(result->body).unscrambled("CARDBALANCE", scrambler);
    }
    EXPECT_EQ(balance, "1250") << "answered while eight clients trickle";

    EXPECT_EQ(service.program->finish(SIGTERM, 5000), 0) << "stopped while the clients still send";
    done = true;
    trickle.join();
}

} // namespace
