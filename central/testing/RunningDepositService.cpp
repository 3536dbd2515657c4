/*
 * Runs a DepositMachineService with the fixed demo credentials behind an HttpServer on a free
 * loopback port and a thread of its own. Every request goes through a handler that counts it and
 * then lets the service answer. points reads the service's state directly, and the destructor
 * stops the server and joins the thread.
 */
#include "RunningDepositService.h"

#include "DepositMachineService.h"
#include "HttpServer.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace central::testing {

struct RunningDepositService::Impl {
    DepositMachineService service{{kUser, kPassword}};
    // Atomic because the server thread increments it while the test thread reads it.
    std::atomic<int> requests = 0;
    // Members are built in declaration order, so service already exists when the server and its
    // handler are built.
    HttpServer server{[this](const HttpRequest &request, const std::string &remote) {
        ++requests;
        return service.handle(request, remote);
    }};
    std::thread thread;
    int port = 0;
};

RunningDepositService::RunningDepositService() : m_impl(std::make_unique<Impl>())
{
    // Port 0 lets the system choose; a result of 0 or less means the bind failed.
    m_impl->port = m_impl->server.bind("127.0.0.1", 0);
    if (m_impl->port <= 0)
        throw std::runtime_error("cannot bind the deposit service on 127.0.0.1");
    m_impl->thread = std::thread([this] { m_impl->server.run(); });
}

RunningDepositService::~RunningDepositService()
{
    m_impl->server.stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

std::string RunningDepositService::host() const
{
    return "127.0.0.1:" + std::to_string(m_impl->port);
}

std::string RunningDepositService::deploymentSection() const
{
    return "[Deposit]\nHost=" + host() + "\nUser=" + kUser + "\nPassword=" + kPassword + "\n";
}

std::optional<int> RunningDepositService::points(const std::string &code) const
{
    return m_impl->service.points(code);
}

int RunningDepositService::requests() const
{
    return m_impl->requests;
}

} // namespace central::testing
