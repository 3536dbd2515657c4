#pragma once

#include "Handlers.h"

#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace central {

// The HTTP server around the services: bind, serve until stopped, stop from any thread.
class CentralServer {
public:
    CentralServer(StorePool &pool, ServiceConfig config);
    CentralServer(const CentralServer &) = delete;
    CentralServer &operator=(const CentralServer &) = delete;
    ~CentralServer();

    // Binds host and port (port 0 picks a free one); the bound port, or -1 on failure.
    int bind(const std::string &host, int port);
    // Serves until stop(); returns at once when stop() came first.
    bool run();
    // Safe from any thread, before, during or after run().
    void stop();

private:
    CentralService m_service;
    std::unique_ptr<httplib::Server> m_server;
    std::mutex m_mutex;
    bool m_stopRequested = false;
    bool m_running = false;
    bool m_finished = false;
};

} // namespace central
