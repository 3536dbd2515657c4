#include "CentralServer.h"

#include <httplib.h>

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
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopRequested)
            return true;
        m_running = true;
    }
    const bool ok = m_server->listen_after_bind();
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
