#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace central::testing {

// A local SMTP sink (python3-aiosmtpd) on 127.0.0.1 and a free port, started by the test itself;
// every message it receives is kept as delivered.
class SmtpSink {
public:
    struct Message {
        std::string mailFrom;
        std::vector<std::string> recipients;
        std::string content; // headers and body as the relay received them
    };

    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    int port() const { return m_port; }
    // The messages received so far, oldest first.
    std::vector<Message> messages() const;
    // Waits up to `seconds` for at least `count` messages.
    std::vector<Message> waitFor(std::size_t count, int seconds = 10) const;

private:
    std::filesystem::path m_folder;
    int m_port = 0;
    int m_pid = -1;
    int m_stdin = -1;
};

} // namespace central::testing
