#pragma once

#include <Scrambler.h>

#include <filesystem>
#include <memory>
#include <string>

namespace central::testing {

// A seeded reference service on 127.0.0.1 and a free port, in this process, with its database
// in a fresh temporary folder. For tests of terminal code that talks to the real service.
class RunningCentral {
public:
    static constexpr protocol::ScramblerConstants kConstants{1846273u, 3141592653u, 271828u};

    // With an SMTP port the mail outbox is delivered to that relay on 127.0.0.1.
    explicit RunningCentral(int smtpPort = 0);
    ~RunningCentral();
    RunningCentral(const RunningCentral &) = delete;
    RunningCentral &operator=(const RunningCentral &) = delete;

    std::string host() const; // "127.0.0.1:port"
    int port() const;
    std::string databasePath() const;
    // A Deployment.ini for a terminal that talks to this service.
    std::string deploymentText() const;
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace central::testing
