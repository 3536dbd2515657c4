#pragma once

// The stampcentral program as a child process, for the tests of the program itself.
// STAMPCENTRAL_BINARY names the program.
#include "CentralTestSupport.h"

#include <ReplyList.h>

#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace central::testing {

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
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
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

    // Exit code after `signal` (0 sends none), or -1 when it did not exit normally. A program
    // still running after `guardMs` is killed and counts as -2 (a guard, not a timing).
    int finish(int signal, int guardMs = 20000)
    {
        if (signal != 0)
            kill(m_pid, signal);
        int status = 0;
        for (int waited = 0; waitpid(m_pid, &status, WNOHANG) == 0; waited += 10) {
            if (waited >= guardMs) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                m_reaped = true;
                return -2;
            }
            usleep(10000);
        }
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Reads output lines up to "listening on ADDR:PORT"; the port, or 0 when none came.
    int listeningPort(std::vector<std::string> *before = nullptr)
    {
        std::string line;
        while (!(line = readLine()).empty()) {
            if (line.rfind("listening on ", 0) == 0)
                return protocol::toIntDefault(line.substr(line.rfind(':') + 1), 0);
            if (before)
                before->push_back(line);
        }
        return 0;
    }

    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
    std::string m_buffer;
};

inline void writeDeployment(const std::string &path, mode_t mode = 0600, const std::string &moreSections = {})
{
    {
        std::ofstream out(path);
        out << moreSections;
        out << "[Service]\nHost=127.0.0.1:8080\n"
            << "[Scrambler]\nStart=" << kConstants.start << "\nMultiplier=" << kConstants.multiplier
            << "\nAddend=" << kConstants.addend << "\n"
            << "[Barcode]\nCardKey=314159265358979323846264338327\nVoucherKey=0123456789ABCDEF0123456789ABCD\n";
    }
    chmod(path.c_str(), mode);
}

} // namespace central::testing
