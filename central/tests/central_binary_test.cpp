#include "CentralTestSupport.h"
#include "StampcentralProgram.h"
#include "TestCertificates.h"

#include "ReplyList.h"
#include <ExitCodes.h>
#include "ServiceClient.h"
#include "TokenForms.h"
#include <SecretHash.h>

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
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
    // Declared before `program`, so it is destroyed after it: the Program destructor kills the
    // child before the folder and its database are removed.
    TempDir dir;
    std::unique_ptr<Program> program;
    // Stays 0 when no "listening on" line came; each user asserts it is above 0.
    int port = 0;

    StartedProgram()
    {
        // The default mode 0600 matters: the program refuses a deployment file that others can
        // read.
        writeDeployment(dir.file("Deployment.ini"));
        // Port 0 lets the kernel pick a free port, which listeningPort then reads back from the
        // output.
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
    // The lines printed before the listening line are kept so the next check can search them.
    const int port = program.listeningPort(&output);
    ASSERT_GT(port, 0) << "no listening line";
    // The scrambler constants come from the deployment file and must never be printed; the
    // multiplier stands for all of them.
    for (const std::string &text : output)
        EXPECT_EQ(text.find(std::to_string(kConstants.multiplier)), std::string::npos) << "a constant was printed";

    // Built from the same constants as the deployment file, so tokens made here are read by the
    // service.
    const protocol::Scrambler scrambler(kConstants);
    httplib::Client client("127.0.0.1", port);
    protocol::ReplyList reply;
    // Two tries, in case the day changes between building the token and the service's check.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The seeded card 100001 of 220100; only a "1003" reply leads to a second try, and any
        // other reply ends the loop and is checked below.
        const std::string token = protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), "220100",
                                                            "220100", "100001", "0000000000");
        const auto result = client.Get(("/SW2012/Card/Card4.dll/?id=" + token).c_str());
        ASSERT_TRUE(result);
        reply = protocol::ParseReply(result->body);
        if (protocol::ErrorCode(reply) != "1003")
            break;
    }
    // Fields come back scrambled; 1250 is the seeded balance.
    EXPECT_EQ(reply.unscrambled("CARDCARDNBR", scrambler), "100001");
    EXPECT_EQ(reply.unscrambled("CARDBALANCE", scrambler), "1250");

    // Exit code 0 after SIGTERM means the service shut down on its own.
    EXPECT_EQ(program.finish(SIGTERM), 0);
}

TEST(StampcentralProgram, loadsAPostcodeFileWholeOrNotAtAll)
{
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    // Both runs use the same database, so the second run shows what a refused file leaves behind.
    // A run that never listened is left to exit by itself with `finish(0)`, which gives its exit
    // code.
    const auto run = [&](const std::string &csv, std::vector<std::string> *output) {
        std::ofstream(dir.file("postcodes.csv")) << csv;
        Program program({"--seed", "--postcodes", dir.file("postcodes.csv"), "--listen", "127.0.0.1:0", "--db",
                         dir.file("central.db"), "--deployment", dir.file("Deployment.ini")});
        const int port = program.listeningPort(output);
        return port > 0 ? program.finish(SIGTERM) : program.finish(0);
    };
    const auto streetOf = [&](const char *postcode, long long number) {
        // Opens the database directly once the program has ended; "(none)" stands for a failed
        // lookup.
        const auto range = central::Store(dir.file("central.db")).postcodeAddress(postcode, number);
        return range ? range->street : std::string("(none)");
    };

    std::vector<std::string> output;
    // A header row and two ranges of 1011 AB, house numbers 1 to 9 and 10 to 20; both rows count,
    // so two ranges are reported.
    EXPECT_EQ(run("postcode;first;last;street;city;province\n1011 AB;1;9;Dam;Amsterdam;Noord-Holland\n"
                  "1011 AB;10;20;Damrak;Amsterdam;Noord-Holland\n",
                  &output),
              0);
    EXPECT_NE(std::find(output.begin(), output.end(), "loaded 2 postcode ranges from " + dir.file("postcodes.csv")),
              output.end());
    // Number 12 falls in 10 to 20, so the second range answers, and the postcode is found without
    // its space.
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
    // The ranges of the first run are still there, so the refused file changed nothing.
    EXPECT_EQ(streetOf("1011AB", 12), "Damrak");
}

// --version and --help answer before any file is read; the help lists the exit codes.
TEST(StampcentralProgram, answersVersionAndHelpWithoutStarting)
{
    Program version({"--version"});
    // STAMPWISE_VERSION is a string literal, joined to the text at compile time.
    EXPECT_EQ(version.readLine(), "stampcentral " STAMPWISE_VERSION);
    EXPECT_EQ(version.finish(0), program::kExitOk);

    Program help({"--help"});
    std::string output;
    // The help has blank lines between its parts; the end of the output reads empty as well.
    for (int i = 0; i < 40; ++i)
        output += help.readLine() + "\n";
    // Forty reads are enough for the help; once the output has ended, readLine returns empty at
    // once instead of waiting out its time-out.
    EXPECT_EQ(help.finish(0), program::kExitOk);
    EXPECT_NE(output.find("--version"), std::string::npos) << output;
    // Part of the help's list of exit codes, as printed there.
    EXPECT_NE(output.find("  3  a settings, deployment"), std::string::npos) << output;
}

TEST(StampcentralProgram, refusesAMissingDeploymentFile)
{
    TempDir dir;
    Program program({"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("missing.ini")});
    ASSERT_TRUE(program.started());
    // No signal is sent; the program must exit by itself with the configuration exit code, or the
    // guard in finish gives -2.
    EXPECT_EQ(program.finish(0), program::kExitConfiguration);
}

TEST(StampcentralProgram, refusesADeploymentFileOthersCanRead)
{
    TempDir dir;
    const std::string deployment = dir.file("Deployment.ini");
    // 0644 lets everyone read the file, so the program must refuse it.
    writeDeployment(deployment, 0644);
    Program program({"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment", deployment});
    ASSERT_TRUE(program.started());
    const std::string message = program.readLine();
    // The refusal names the exact command that fixes the file mode.
    EXPECT_NE(message.find("chmod 600 " + deployment), std::string::npos) << message;
    EXPECT_EQ(program.finish(0), program::kExitConfiguration);
}

TEST(StampcentralProgram, servesHttpsWithCertAndKey)
{
    TempDir dir;
    // The certificates go into the test's own folder and are removed with it.
    const TestCertificates files = makeTestCertificates(dir.path().string());
    writeDeployment(dir.file("Deployment.ini"));
    Program program({"--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("Deployment.ini"), "--cert", files.certificateFile, "--key", files.keyFile});
    const int port = program.listeningPort();
    ASSERT_GT(port, 0) << "no listening line";

    protocol::ClientOptions options;
    options.caFile = files.caFile;
    const std::string host = "https://127.0.0.1:" + std::to_string(port);
    // With the test CA as trust anchor, the request succeeds and the root page is not empty.
    EXPECT_EQ(protocol::ServiceGet(protocol::serviceUrl(host, "/"), options).empty(), false);
    // The default trust store does not hold the test CA, so the handshake must fail and ServiceGet
    // throws.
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
    // A copy of the right key with mode 0644: it belongs to the certificate but is refused for its
    // file mode.
    std::filesystem::copy_file(files.keyFile, openKey);
    chmod(openKey.c_str(), 0644);
    // Each row gives the --cert and --key values, the expected exit code and a part of the
    // message; an empty key leaves --key out. Only that last row is a usage error, because the
    // options themselves are wrong.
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
    // A new program per case on the same database path; none gets as far as listening.
    for (const auto &c : cases) {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                                      dir.file("Deployment.ini"), "--cert", c.certificate};
        if (!c.key.empty())
            args.insert(args.end(), {"--key", c.key});
        Program program(args);
        std::string output;
        // Reads until the output ends, that is until the program has closed its end of the pipe.
        for (std::string line; !(line = program.readLine()).empty();)
            output += line + "\n";
        EXPECT_EQ(program.finish(0), c.exitCode) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // Each refusal must come before the listening line.
        EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    }
}

// A second service on a busy port would split the bookings between two databases.
TEST(StampcentralProgram, refusesAPortInUse)
{
    // The first service holds the port the second one asks for.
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
    // A busy port gives kExitUnavailable, not the configuration code.
    EXPECT_EQ(second.finish(0), program::kExitUnavailable);
    EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + std::to_string(first.port) + ": Address already in use"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos);
    // The missing file proves the port is bound before the database is opened, so a refused start
    // creates no database.
    EXPECT_FALSE(std::filesystem::exists(dir.file("central.db"))) << "the database was opened before the bind";
    EXPECT_EQ(first.program->finish(SIGTERM), 0);
}

// A second service on the same database, whatever its port, would have created the schema and
// loaded its postcodes under the running one (and with the old locking removed its WAL).
TEST(StampcentralProgram, refusesASecondServiceOnTheSameDatabase)
{
    // The second service gets the first one's database and deployment but a port of its own, so
    // only the database lock can stop it.
    StartedProgram first;
    ASSERT_GT(first.port, 0);
    // This postcode file would replace the demo table if the second service got that far.
    std::ofstream(first.dir.file("postcodes.csv")) << "1011 AB;1;9;Dam;Amsterdam;Noord-Holland\n";
    Program second({"--seed", "--postcodes", first.dir.file("postcodes.csv"), "--listen", "127.0.0.1:0", "--db",
                    first.dir.file("central.db"), "--deployment", first.dir.file("Deployment.ini")});
    std::string output;
    for (std::string line; !(line = second.readLine()).empty();)
        output += line + "\n";
    // A held database gives kExitFailure.
    EXPECT_EQ(second.finish(0), program::kExitFailure);
    EXPECT_NE(output.find("another stampcentral serves the database " + first.dir.file("central.db")),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    EXPECT_EQ(first.program->finish(SIGTERM), 0);
    // Read only after the first service has stopped.
    central::Store store(first.dir.file("central.db"));
    // 1011AB would exist only if the second service had loaded its file.
    EXPECT_FALSE(store.postcodeAddress("1011AB", 1)) << "the running service's postcode table was replaced";
    // 1234AB is from the demo table the first service loaded.
    EXPECT_TRUE(store.postcodeAddress("1234AB", 12));

    // Once the first has stopped, the database is free again.
    Program third({"--listen", "127.0.0.1:0", "--db", first.dir.file("central.db"), "--deployment",
                   first.dir.file("Deployment.ini")});
    // Started without --seed on the same file; a port above 0 means the lock was released when the
    // first service stopped.
    EXPECT_GT(third.listeningPort(), 0);
    EXPECT_EQ(third.finish(SIGTERM), 0);
}

// What a service answers SUCCESS for is on disk: bookings and lookups from two clients, an
// operator's read-write sqlite3 query now and then, and kill -9 at a random moment, round after
// round. Afterwards every acknowledged booking is in the database, and no request twice.
TEST(StampcentralProgram, everyAcknowledgedBookingSurvivesOutsideOpenersAndKill9)
{
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    const std::string database = dir.file("central.db");
    // A new seed for each run; SCOPED_TRACE adds it to every failure message, so the kill timing
    // of a failed run can be replayed.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const protocol::Scrambler scrambler(kConstants);
    // Opens the database with the sqlite3 command-line tool while the service writes to it; the
    // exit status is not checked.
    const auto outsideQuery = [&] {
        const std::string command = "sqlite3 '" + database + "' 'SELECT COUNT(*) FROM transactions' >/dev/null 2>&1";
        return std::system(command.c_str());
    };

    std::mutex mutex;
    // Notes of bookings answered SUCCESS, filled by both client threads under `mutex`.
    std::vector<std::string> acknowledged;
    int sent = 0;
    // Four rounds on one database file: each round starts a service on what the last kill left
    // behind.
    for (int round = 0; round < 4; ++round) {
        Program service({"--seed", "--listen", "127.0.0.1:0", "--db", database, "--deployment",
                         dir.file("Deployment.ini")});
        const int port = service.listeningPort();
        ASSERT_GT(port, 0) << "round " << round;
        const std::string host = "127.0.0.1:" + std::to_string(port);
        // The service is killed after 3 to 25 answers; the number comes from the seeded generator.
        const int killAfter = std::uniform_int_distribution<int>(3, 25)(random);
        std::atomic<int> answered = 0;
        std::atomic<bool> killed = false;
        // Counts the client threads still booking, so the wait below also ends when both have
        // given up before `killAfter`.
        std::atomic<int> running = 2;
        // Looks up the card and then books against it until the service is gone. Each booking
        // carries a unique note "r<round>c<id>n<i>", for example "r2c1n5", so it can be found in
        // the database afterwards.
        const auto book = [&](int id) {
            protocol::ClientOptions options;
            options.timeoutMs = 10000;
            for (int i = 0; !killed; ++i) {
                const std::string note = "r" + std::to_string(round) + "c" + std::to_string(id) + "n" + std::to_string(i);
                BlockSpec fields;
                fields.value = 1250;
                fields.note = note;
                const auto now = protocol::Timestamp::now();
                try {
                    protocol::ServiceGet(protocol::serviceUrl(host, "/SW2012/Card/Card4.dll/?id="
                                             + protocol::cardLookupToken(scrambler, now, "220100", "220100", "100001",
                                                                         "0000000000")),
                                         options);
                    // The POST is sent with the time of the lookup before it, so both tokens share
                    // `now`.
                    const std::string reply = protocol::ServicePost(
                        protocol::serviceUrl(host, "/SW2012/Transact/Transact11.dll?"
                                                 + protocol::bookingStampedBlock(scrambler, now, blockText(fields))),
                        {}, options);
                    // `sent` counts every answered booking and `acknowledged` only those starting
                    // with "SUCCESS=". A booking that failed or got no answer may still be in the
                    // database, and the checks allow that.
                    const std::lock_guard lock(mutex);
                    ++sent;
                    if (reply.rfind("SUCCESS=", 0) == 0)
                        acknowledged.push_back(note);
                    ++answered;
                } catch (const protocol::ServiceError &) {
                    // A refused or broken connection ends this client for the round.
                    return; // the service is gone
                }
            }
        };
        const auto client = [&](int id) {
            book(id);
            --running;
        };
        std::thread first(client, 1);
        std::thread second(client, 2);
        // Runs outside queries until enough bookings are answered, so the kill can come while an
        // outside reader is busy.
        while (answered < killAfter && running > 0)
            outsideQuery();
        // SIGKILL gives the service no chance to flush or close anything.
        service.finish(SIGKILL);
        // Set after the kill, so a client that still gets answers stops at its next try instead of
        // booking against the next round's service.
        killed = true;
        first.join();
        second.join();
    }
    // More than eight acknowledged bookings over the four rounds, or the checks below prove
    // little.
    ASSERT_GT(acknowledged.size(), 8u) << sent << " bookings sent";

    std::map<std::string, int> stored;
    // All rows booked on card 100001, counted by their note.
    for (const auto &row : central::Store(database).transactions(100001))
        ++stored[row.note];
    for (const std::string &note : acknowledged)
        EXPECT_EQ(stored[note], 1) << note << " was answered SUCCESS";
    for (const auto &[note, count] : stored)
        EXPECT_EQ(count, 1) << note;
}

// Heads as RFC 9112 and 9110 have them read: what must be refused is refused with one answer, and
// nothing behind a refused head is taken as a request of its own. Behind a proxy that reads such a
// head differently, a request hidden in a body would otherwise be run (request smuggling).
TEST(StampcentralProgram, readsHeadsAsRfc9112Says)
{
    using namespace std::string_literals;
    StartedProgram service;
    ASSERT_GT(service.port, 0);
    // A whole request of its own; the cases hide it in a body that only a wrong reading of the
    // head would treat as a new request.
    const std::string hidden = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    const std::string hiddenLength = std::to_string(hidden.size());
    // Each row gives a label, the raw bytes sent and the one status expected. The `s` literals
    // keep the NUL bytes that a plain C string would cut off.
    const struct {
        const char *label;
        std::string request;
        int status;
    } cases[] = {
        // Accepted.
        {"plain HTTP/1.1", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", 200},
        {"HTTP/1.0 needs no Host", "GET / HTTP/1.0\r\n\r\n", 200},
        {"field names ignore case", "GET / HTTP/1.1\r\nhOST: a\r\n\r\n", 200},
        {"empty Host value", "GET / HTTP/1.1\r\nHost:\r\n\r\n", 200},
        {"no space after the colon", "GET / HTTP/1.1\r\nHost:a\r\n\r\n", 200},
        {"spaces and tabs around the value", "GET / HTTP/1.1\r\nHost: \t a \t\r\n\r\n", 200},
        {"tab inside a value", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\tc\r\n\r\n", 200},
        {"obs-text in a value", "GET / HTTP/1.1\r\nHost: a\r\nX-A: caf\xe9\r\n\r\n", 200},
        {"query in the target", "GET /?a=b&c HTTP/1.1\r\nHost: a\r\n\r\n", 200},
        {"Content-Length zero", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n", 200},
        {"body of its length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\n\r\nab", 200},
        {"the same Content-Length twice", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab",
         200},
        {"a list of the same length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 2, 2\r\n\r\nab", 200},
        {"leading zeros", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 002\r\n\r\nab", 200},
        {"Connection: close", "GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 200},
        {"token characters in a name", "GET / HTTP/1.1\r\nHost: a\r\nX-!#$%&'*+.^_`|~: b\r\n\r\n", 200},
        {"unknown method, well formed", "BREW / HTTP/1.1\r\nHost: a\r\n\r\n", 404},
        // Refused: the host.
        {"HTTP/1.1 without Host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"Host twice", "GET / HTTP/1.1\r\nHost: a\r\nHost: a\r\n\r\n", 400},
        {"two different hosts", "GET / HTTP/1.1\r\nHost: a\r\nhost: b\r\n\r\n", 400},
        // Refused: the length.
        {"conflicting Content-Length, a request hidden in the body",
         "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nContent-Length: " + hiddenLength + "\r\n\r\n" + hidden, 400},
        {"conflicting Content-Length, longer first",
         "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: " + hiddenLength + "\r\nContent-Length: 0\r\n\r\n" + hidden, 400},
        {"a list of different lengths", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 2, 3\r\n\r\nabc", 400},
        {"negative length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n", 400},
        {"length with a sign", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: +2\r\n\r\nab", 400},
        {"hexadecimal length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 0x2\r\n\r\nab", 400},
        {"empty length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length:\r\n\r\n", 400},
        {"two numbers in one length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 1 2\r\n\r\n", 400},
        {"empty element in a length list", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 2,\r\n\r\nab", 400},
        {"chunked body", "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411},
        {"chunked and a length", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         411},
        {"length beyond the limit", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        // Refused: line ends and control characters.
        {"bare LF in a value", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\nContent-Length: " + hiddenLength + "\r\n\r\n" + hidden,
         400},
        {"bare LF ending a header line", "GET / HTTP/1.1\r\nHost: a\nX-A: b\r\n\r\n", 400},
        {"bare CR in a value", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\rc\r\n\r\n", 400},
        {"NUL in a value", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\0c\r\n\r\n"s, 400},
        {"NUL in the target", "GET /\0 HTTP/1.1\r\nHost: a\r\n\r\n"s, 400},
        {"bare CR in the request line", "GET /\r HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
        {"folded value (obs-fold)", "GET / HTTP/1.1\r\nHost: a\r\nX-A: b\r\n c\r\n\r\n", 400},
        {"space before the first field", "GET / HTTP/1.1\r\n Host: a\r\n\r\n", 400},
        {"separator in a name", "GET / HTTP/1.1\r\nHo(st: a\r\n\r\n", 400},
        {"empty name", "GET / HTTP/1.1\r\nHost: a\r\n: b\r\n\r\n", 400},
        {"line without colon", "GET / HTTP/1.1\r\nHost: a\r\nX-A b\r\n\r\n", 400},
        // Refused: the request line.
        {"two spaces after the method", "GET  / HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"space inside the target", "GET /a b HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"separator in the method", "G@T / HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"no version", "GET /\r\nHost: a\r\n\r\n", 400},
        {"version in lower case", "GET / http/1.1\r\nHost: a\r\n\r\n", 400},
        {"space after the version", "GET / HTTP/1.1 \r\nHost: a\r\n\r\n", 400},
        {"HTTP/2.0 in a text head", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505},
    };
    // A fresh connection per case, so one case's leftovers cannot reach the next.
    for (const auto &c : cases) {
        RawConnection connection(service.port);
        ASSERT_TRUE(connection.connected()) << c.label;
        connection.send(c.request);
        // Sending is ended after the request, so the service reads to the end and must answer
        // anything left over.
        connection.endSending();
        const std::string reply = connection.receive();
        // "HTTP/1.1 " plus a three-digit status plus a space is 13 characters.
        EXPECT_EQ(reply.substr(0, 13), "HTTP/1.1 " + std::to_string(c.status) + " ") << c.label << "\n" << reply;
        // Searching from offset 1 skips the first status line, so any hit is a second answer, for
        // example to the hidden request.
        EXPECT_EQ(reply.find("HTTP/1.1 ", 1), std::string::npos) << c.label << ": a second answer\n" << reply;
    }
    EXPECT_EQ(service.program->finish(SIGTERM), 0);
}

// One client that opens connections without end took every slot: the service accepted and closed
// the connections of everyone else, after they had sent their requests (an unknown outcome for a
// booking that never arrived). Now one address gets its share only, and over the total the
// service stops accepting: a new connection waits and is served once a slot is free.
TEST(StampcentralProgram, aConnectionFloodNeitherTakesEverySlotNorDropsSentRequests)
{
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    // Twelve connections in all and four from any one address.
    Program service({"--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("Deployment.ini"), "--max-connections", "12", "--max-connections-per-address", "4"});
    const int port = service.listeningPort();
    ASSERT_GT(port, 0);
    const std::string request = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    // Kept connections, each served once: the service has taken them.
    const auto flood = [&](const char *from, int count) {
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < count; ++i) {
            held.push_back(std::make_unique<RawConnection>(port, from));
            held.back()->send(request);
            held.back()->receive("stampcentral is running");
        }
        return held;
    };

    auto flooder = flood("127.0.0.2", 20);
    int served = 0;
    for (const auto &connection : flooder)
        served += connection->receive("stampcentral is running").find("HTTP/1.1 200 ") == 0 ? 1 : 0;
    // Exactly four of the twenty got a 200 answer.
    EXPECT_EQ(served, 4) << "one address beyond its share";
    // The flooder's last connection got 503.
    EXPECT_EQ(flooder.back()->receive("stampcentral is running").substr(0, 13), "HTTP/1.1 503 ");

    const protocol::Scrambler scrambler(kConstants);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    for (int i = 0; i < 10; ++i) {
        BlockSpec fields;
        fields.value = 1250;
        fields.note = "during the flood " + std::to_string(i);
        std::string reply;
        try {
            reply = protocol::ServicePost(
                protocol::serviceUrl(host, "/SW2012/Transact/Transact11.dll?"
                                         + protocol::bookingStampedBlock(scrambler, protocol::Timestamp::now(),
                                                                         blockText(fields))),
                {});
        } catch (const protocol::ServiceError &e) {
            // A failed request keeps the error text as its reply, so the check prints what went
            // wrong.
            reply = e.what();
        }
        EXPECT_EQ(reply.rfind("SUCCESS=", 0), 0u) << "booking " << i << ": " << reply;
    }

    // Every slot taken by three addresses: the next client is not accepted, and is not dropped either.
    auto second = flood("127.0.0.3", 4);
    // Four each from three addresses fill all twelve slots; the next connection is the thirteenth.
    auto third = flood("127.0.0.4", 4);
    RawConnection waiting(port);
    ASSERT_TRUE(waiting.connected());
    waiting.send(request);
    // Closing the flooder's four connections frees slots; the waiting connection must then get its
    // answer instead of being dropped.
    flooder.clear();
    EXPECT_EQ(waiting.receive("stampcentral is running").substr(0, 13), "HTTP/1.1 200 ")
        << "served once the flood ended";
    EXPECT_EQ(service.finish(SIGTERM), 0);
}

// PINs are four digits: without a limit one client found one online in under two seconds, and a
// copy of the database gave every PIN away. Failed tries lock the employee and the client address
// for a growing delay, the right PIN included; the stored hashes are keyed with the deployment's
// pepper, which the database does not hold.
TEST(StampcentralProgram, employeePinsHaveAGuessingLimitAndAKeyOutsideTheDatabase)
{
    TempDir dir;
    const std::string pepper = "k3Y-0f-the-PIN-hashes-for-this-test";
    // The pepper goes in an [Employees] section written before the rest of the file.
    writeDeployment(dir.file("Deployment.ini"), 0600, "[Employees]\nPinPepper=" + pepper + "\n");
    Program service({"--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("Deployment.ini")});
    const int port = service.listeningPort();
    ASSERT_GT(port, 0);
    // Sends one log-in from the given source address and returns the trimmed body, or the whole
    // reply when there is no blank line after the head.
    const auto login = [&](const std::string &id, const char *from) {
        RawConnection connection(port, from);
        connection.send("POST /SW2012/EmployeeLogin/Employee.dll/?id=" + id
                        + " HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        const std::string reply = connection.receive();
        const std::size_t body = reply.find("\r\n\r\n");
        return body == std::string::npos ? reply : protocol::trimmed(reply.substr(body + 4));
    };

    // The seeded hash gets the key at the first log-in.
    EXPECT_EQ(login("2201000000421234", "127.0.0.2"), "SUCCESS=1");
    // Read straight from the database after the first log-in has stored the keyed hash.
    const std::string stored = central::Store(dir.file("central.db")).employee("220100", 42)->pinHash;
    EXPECT_EQ(stored.rfind("hmac-pbkdf2-sha256$", 0), 0u) << stored;
    // The hash matches PIN 1234 with the deployment's pepper and fails with any other key, so a
    // copy of the database alone does not reveal PINs.
    EXPECT_TRUE(customers::secretMatchesPeppered(stored, "1234", pepper));
    EXPECT_FALSE(customers::secretMatchesPeppered(stored, "1234", "another key of sixteen"));
    // A second log-in from another address must be checked against the keyed hash.
    EXPECT_EQ(login("2201000000421234", "127.0.0.3"), "SUCCESS=1") << "the keyed hash serves the next log-in";

    // Guessing one employee's PIN, from wherever: the employee is locked.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(login("22010000004300" + std::to_string(10 + i), "127.0.0.4"), "ERROR=1");
    // The eight tries before used the PINs 0010 to 0017 for employee 43 from 127.0.0.4. A new
    // address with the right PIN is still refused, because the lock is on the employee.
    EXPECT_EQ(login("2201000000434321", "127.0.0.5"), "ERROR=1") << "the right PIN during the lock";

    // One client guessing across employees: the client is locked, others are not.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(login("220100000" + std::to_string(100 + i) + "1234", "127.0.0.6"), "ERROR=1");
    EXPECT_EQ(login("2201000000421234", "127.0.0.6"), "ERROR=1") << "the right PIN from the locked client";
    // Another address with the same PIN still gets in.
    EXPECT_EQ(login("2201000000421234", "127.0.0.7"), "SUCCESS=1");
    EXPECT_EQ(service.finish(SIGTERM), 0);
}

// The kernel reports a listening socket's backlog as its send queue.
TEST(StampcentralProgram, listensWithABacklogOfAtLeast128)
{
    StartedProgram service;
    ASSERT_GT(service.port, 0);
    // `-H` drops the header, `-l` shows listening sockets, `-t` TCP only, `-n` numeric ports; the
    // filter keeps the service's port.
    const std::string command = "ss -Hltn 'sport = :" + std::to_string(service.port) + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    const bool read = fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // A machine without ss gives no line; the check is skipped rather than failed.
    if (!read)
        GTEST_SKIP() << "ss shows no sockets here";
    std::istringstream fields(line);
    std::string state;
    long receiveQueue = 0;
    long backlog = 0;
    // The columns are the state, the receive queue and the send queue, which for a listening
    // socket holds the backlog.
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
    // Eight connections, each to be kept busy with an unfinished head.
    for (int i = 0; i < 8; ++i)
        slow.push_back(std::make_unique<RawConnection>(service.port));
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        // The first round sends only a request line; after that each connection gets one byte
        // about once a second. The 50 ms steps let `done` stop the thread quickly.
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
    // Two tries for a change of day, as in the first test; the loop stops as soon as a balance was
    // read.
    for (int attempt = 0; attempt < 2 && balance.empty(); ++attempt) {
        const std::string token = protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), "220100",
                                                            "220100", "100001", "0000000000");
        if (const auto result = client.Get(("/SW2012/Card/Card4.dll/?id=" + token).c_str()))
            balance = protocol::ParseReply(result->body).unscrambled("CARDBALANCE", scrambler);
    }
    EXPECT_EQ(balance, "1250") << "answered while eight clients trickle";

    // A 5-second guard: finish returns -2 if the service is still running then, so a stop held up
    // by the trickling clients fails here.
    EXPECT_EQ(service.program->finish(SIGTERM, 5000), 0) << "stopped while the clients still send";
    // Set after the stop, so the clients are still trickling while the service shuts down.
    done = true;
    trickle.join();
}

} // namespace
