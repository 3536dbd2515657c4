/*
 * Runs an SMTP sink as a python3 child process on a free loopback port and reads what it received
 * back from a temporary folder. The constructor picks the port, spawns the script with a pipe as
 * its stdin and polls until the port accepts connections. The destructor closes the pipe, sends
 * SIGTERM, waits for the child and deletes the folder. messages reads the numbered file pairs the
 * sink writes, and waitFor polls it until enough messages are there.
 */
#include "SmtpSink.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment passed on to the spawned child.
extern char **environ;

namespace central::testing {
namespace {

// Binding port 0 lets the kernel choose; the port is read back and the socket closed, so it is
// free only at that moment.
int freeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(s);
        throw std::runtime_error("no free loopback port");
    }
    const int port = ntohs(address.sin_port);
    close(s);
    return port;
}

// A successful connect means the sink already accepts connections on that port.
bool listening(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// A file that cannot be opened reads as an empty string.
std::string fileText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

SmtpSink::SmtpSink()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "smtp-sink-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
    m_port = freeLoopbackPort();

    // The child gets the read end as its stdin, and the parent keeps the write end open until its
    // destructor.
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    // The child closes its inherited copy of the write end, so only the parent holds it.
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const std::string port = std::to_string(m_port);
    const std::string folder = m_folder.string();
    const char *argv[] = {"/usr/bin/python3", STAMPWISE_SMTP_SINK, port.c_str(), folder.c_str(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent no longer needs the read end once the child has it.
    close(pipeFds[0]);
    if (spawned != 0)
        throw std::runtime_error("cannot start the SMTP sink");
    m_pid = pid;
    m_stdin = pipeFds[1];
    // Up to 200 probes 50 ms apart, about ten seconds in all.
    for (int i = 0; i < 200 && !listening(m_port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!listening(m_port))
        throw std::runtime_error("the SMTP sink did not start (python3-aiosmtpd installed?)");
}

SmtpSink::~SmtpSink()
{
    if (m_stdin >= 0)
        close(m_stdin);
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::vector<SmtpSink::Message> SmtpSink::messages() const
{
    std::vector<Message> received;
    // Messages are numbered from 1, and the first missing .eml file ends the scan. The first line
    // of the .env file is the sender, and each further non-empty line is a recipient.
    for (int n = 1;; ++n) {
        const auto base = m_folder / std::to_string(n);
        if (!std::filesystem::exists(base.string() + ".eml"))
            break;
        Message m;
        std::istringstream envelope(fileText(base.string() + ".env"));
        std::getline(envelope, m.mailFrom);
        for (std::string line; std::getline(envelope, line);)
            if (!line.empty())
                m.recipients.push_back(line);
        m.content = fileText(base.string() + ".eml");
        received.push_back(std::move(m));
    }
    return received;
}

std::vector<SmtpSink::Message> SmtpSink::waitFor(std::size_t count, int seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<Message> received = messages();
    // Reads at least once, even with zero seconds; after the deadline it returns what it has,
    // possibly fewer than count.
    while (received.size() < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        received = messages();
    }
    return received;
}

} // namespace central::testing
