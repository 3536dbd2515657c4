#pragma once

#include <memory>
#include <optional>
#include <string>

namespace central::testing {

// The reference service's deposit-machine listener on 127.0.0.1 and a free port, in this process,
// with a fixed demo account.
class RunningDepositService {
public:
    static constexpr const char *kUser = "131016";
    static constexpr const char *kPassword = "6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f";

    RunningDepositService();
    ~RunningDepositService();
    RunningDepositService(const RunningDepositService &) = delete;
    RunningDepositService &operator=(const RunningDepositService &) = delete;

    std::string host() const; // "127.0.0.1:port"
    // The [Deposit] section of a terminal's Deployment.ini for this listener.
    std::string deploymentSection() const;
    // The points a deposit code holds now.
    std::optional<int> points(const std::string &code) const;
    // Requests served so far (any path, any answer).
    int requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace central::testing
