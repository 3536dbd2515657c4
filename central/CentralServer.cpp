#include "CentralServer.h"

#include <httplib.h>

#include <atomic>
#include <thread>

namespace central {

CentralServer::CentralServer(StorePool &pool, ServiceConfig config)
    : m_service(pool, std::move(config)), m_server(std::make_unique<httplib::Server>())
{
    installRoutes(*m_server, m_service);
}

CentralServer::~CentralServer()
{
    stop();
}

int CentralServer::bind(const std::string &host, int port)
{
    if (port == 0)
        return m_server->bind_to_any_port(host);
    return m_server->bind_to_port(host, port) ? port : -1;
}

bool CentralServer::run()
{
    bool stopAtOnce = false;
    {
        const std::lock_guard lock(m_mutex);
        stopAtOnce = m_stopRequested;
        m_running = true;
    }
    // A stop that came before the accept loop still has to close the bound socket; otherwise
    // the kernel keeps accepting connections that nobody answers.
    std::atomic<bool> listenReturned{false};
    std::thread stopper;
    if (stopAtOnce)
        stopper = std::thread([this, &listenReturned] {
            while (!m_server->is_running() && !listenReturned)
                std::this_thread::yield();
            m_server->stop();
        });
    const bool ok = m_server->listen_after_bind();
    listenReturned = true;
    if (stopper.joinable())
        stopper.join();
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    return ok;
}

void CentralServer::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopRequested = true;
        if (!m_running)
            return;
    }
    // The accept loop marks itself running only once it has started; stopping before that
    // would be lost, so wait for it (or for its end).
    while (!m_server->is_running()) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_finished)
                return;
        }
        std::this_thread::yield();
    }
    m_server->stop();
}

} // namespace central
