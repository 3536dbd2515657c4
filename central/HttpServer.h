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
    // At this many connections the server stops accepting: new ones wait in the backlog (and past
    // it time out connecting, "not sent"), rather than being taken and dropped after the client
    // sent its request.
    std::size_t maxConnections = 1000;
    // Connections of one client address: one more is answered 503 and closed at once, so that no
    // single client takes every slot. A front proxy that connects for all clients needs more.
    std::size_t maxConnectionsPerAddress = 64;
    // A kept connection is closed (its last reply says so) after this many requests or once it
    // is this old, so that no client holds a slot for good.
    std::size_t maxRequestsPerConnection = 100;
    std::chrono::milliseconds maxConnectionAge{60000};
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
