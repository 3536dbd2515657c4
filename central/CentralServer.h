#pragma once

#include "Handlers.h"
#include "HttpServer.h"

#include <string>

namespace central {

// The services behind the HTTP server: bind, serve until stopped, stop from any thread.
class CentralServer {
public:
    CentralServer(StorePool &pool, ServiceConfig config, HttpServerOptions options = {});
    CentralServer(const CentralServer &) = delete;
    CentralServer &operator=(const CentralServer &) = delete;

    // Binds host and port (port 0 picks a free one); the bound port, or -1 with the reason in
    // error(), also when another program listens on that port.
    int bind(const std::string &host, int port) { return m_http.bind(host, port); }
    const std::string &error() const { return m_http.error(); }
    // Serves until stop(); returns at once when stop() came first.
    bool run() { return m_http.run(); }
    // Safe from any thread, before, during or after run().
    void stop() { m_http.stop(); }

private:
    CentralService m_service;
    HttpServer m_http;
};

} // namespace central
