#include "CentralTestSupport.h"

#include "ReplyList.h"
#include "TokenForms.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace central::testing;

namespace {

// The program as a child process with its standard output on a pipe.
class Program {
public:
    explicit Program(const std::vector<std::string> &args)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char *> argv;
        std::vector<std::string> all{STAMPCENTRAL_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        for (std::string &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, STAMPCENTRAL_BINARY, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    ~Program()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    // The next line of output, or empty when none came within the time-out or the output ended.
    std::string readLine(int timeoutMs = 20000)
    {
        while (true) {
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return {};
            char chunk[256];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Exit code after `signal` (0 sends none), or -1 when it did not exit normally.
    int finish(int signal)
    {
        if (signal != 0)
            kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
    std::string m_buffer;
};

void writeDeployment(const std::string &path)
{
    std::ofstream out(path);
    out << "[Service]\nHost=127.0.0.1:8080\n"
        << "[Scrambler]\nStart=" << kConstants.start << "\nMultiplier=" << kConstants.multiplier
        << "\nAddend=" << kConstants.addend << "\n"
        << "[Barcode]\nCardKey=314159265358979323846264338327\nVoucherKey=0123456789ABCDEF0123456789ABCD\n";
}

TEST(StampcentralProgram, servesTheSeededCardAndStopsCleanly)
{
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    Program program({"--seed", "--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("Deployment.ini")});
    ASSERT_TRUE(program.started());

    std::string line;
    std::vector<std::string> output;
    while (!(line = program.readLine()).empty() && line.rfind("listening on 127.0.0.1:", 0) != 0)
        output.push_back(line);
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << "no listening line";
    const int port = protocol::toIntDefault(line.substr(line.rfind(':') + 1), 0);
    ASSERT_GT(port, 0);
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

TEST(StampcentralProgram, refusesAMissingDeploymentFile)
{
    TempDir dir;
    Program program({"--listen", "127.0.0.1:0", "--db", dir.file("central.db"), "--deployment",
                     dir.file("missing.ini")});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.finish(0), 2);
}

} // namespace
