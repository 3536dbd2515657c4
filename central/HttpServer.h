#pragma once

#include "HttpRequest.h"
#include "Tls.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace central {

struct HttpServerOptions {
    HttpSizeLimits sizes;
    // From the first byte of a request to its last: a client that trickles its request is cut
    // off with 408 after this, however steadily it sends.
    std::chrono::milliseconds requestDeadline{10000};
    std::chrono::milliseconds idleTimeout{5000};   // a kept connection waiting for its next request
    std::chrono::milliseconds writeDeadline{10000}; // a reply the client does not read
    int backlog = 128;
    std::size_t maxConnections = 1000;
    // Threads that run handlers; 0: four per processor, at least 16. Writers wait for the commit
    // they joined, so more workers let more bookings share one commit.
    unsigned workers = 0;
    // HTTPS on every connection when set; the deadlines and limits above cover the handshake too.
    std::shared_ptr<const TlsContext> tls;
};

// A small HTTP/1.1 server, plain or over TLS. One event-loop thread reads and writes every
// connection without blocking (TLS included) and enforces the deadlines and size limits, so idle
// or slow clients hold no worker; only complete requests reach the worker threads that run the
// handler. stop() ends run() at once, whatever the clients do.
class HttpServer {
public:
    using Handler = std::function<Reply(const HttpRequest &request, const std::string &remote)>;

    explicit HttpServer(Handler handler, HttpServerOptions options = {});
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;
    ~HttpServer();

    // Binds and listens (port 0 picks a free one). The bound port, or -1 with the reason in
    // error(). The port is not shared: a port another socket listens on fails here.
    int bind(const std::string &host, int port);
    const std::string &error() const;
    // Serves until stop(); false when nothing was bound.
    bool run();
    // Safe from any thread, before, during or after run().
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace central
