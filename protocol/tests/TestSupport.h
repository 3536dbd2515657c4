#pragma once

// Real peers on the loopback interface and a scratch folder, for the client tests.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace protocol::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The whole file, or an empty text when it does not exist.
std::string readFile(const std::filesystem::path &path);
bool fileExists(const std::filesystem::path &path);

// Writes a Deployment.ini as an installation keeps it: owner-only (0600), else the programs
// refuse to start. Creates the folder when missing.
void writeDeploymentFile(const std::filesystem::path &path, const std::string &text);

// An in-process HTTP server on 127.0.0.1 and a free port. Register handlers on server(),
// then start().
class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    httplib::Server &server() { return m_server; }
    void start();
    int port() const { return m_port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string &path) const { return "http://" + host() + path; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// A listener on 127.0.0.1 and a free port whose connections a thread of its own hands to
// `handle`, one at a time, closing each afterwards; until the acceptor ends.
class LoopbackAcceptor {
public:
    explicit LoopbackAcceptor(std::function<void(int fd)> handle);
    ~LoopbackAcceptor();
    LoopbackAcceptor(const LoopbackAcceptor &) = delete;
    LoopbackAcceptor &operator=(const LoopbackAcceptor &) = delete;

    int port() const { return m_port; }

private:
    std::function<void(int fd)> m_handle;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

// A raw TCP peer on 127.0.0.1 that misbehaves in one chosen way for every connection.
class RawPeer {
public:
    enum class Behaviour {
        CloseAtOnce,          // accepts and closes without reading
        CloseAfterRequest,    // reads the request head, then closes without a reply
        ResetAfterRequest,    // reads the request head, then resets the connection
        HalfHeaders,          // sends part of a status line and headers, then closes
        HalfBody,             // promises 100 bytes of body, sends 4, then closes
        Hold,                 // reads the request head and never answers, until the client gives up
    };

    explicit RawPeer(Behaviour behaviour);
    ~RawPeer();

    std::string host() const { return "127.0.0.1:" + std::to_string(m_acceptor.port()); }
    int connections() const { return m_connections.load(); }

private:
    void answer(int fd);

    Behaviour m_behaviour;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_held{-1}; // the connection being held, shut down at the end
    LoopbackAcceptor m_acceptor{[this](int fd) { answer(fd); }}; // last: it ends first
};

// A peer on 127.0.0.1 in front of a real service: each request goes on to `serviceHost` and its
// reply comes back (one request per connection), except a request whose head contains
// `dropMarker`: its connection is closed once the request has been read, without a reply.
class DroppingFront {
public:
    DroppingFront(std::string serviceHost, std::string dropMarker);

    std::string host() const { return "127.0.0.1:" + std::to_string(m_acceptor.port()); }
    int dropped() const { return m_dropped.load(); }

private:
    void forwardOrDrop(int fd);

    std::string m_serviceHost;
    std::string m_dropMarker;
    std::atomic<int> m_dropped{0};
    LoopbackAcceptor m_acceptor{[this](int fd) { forwardOrDrop(fd); }}; // last: it ends first
};

// A TCP relay on 127.0.0.1 in front of a real service (for example a seeded central service).
// The mode in force when a connection arrives decides what happens to it:
//  - Forward: both directions pass;
//  - Silent: the request is taken but goes nowhere and is never answered;
//  - HoldReply: the request reaches the service, whose reply is kept back; the client's
//    connection stays open until the client gives up;
//  - Refuse: nothing listens on the relay's port while this mode is in force: connection
//    attempts are refused (the port is the same again once another mode is set);
//  - ResetAfterRequest: the whole request is taken, goes nowhere, and the connection is reset;
//  - DropReply: the request reaches the service; once its whole reply is in, the client's
//    connection is closed without it;
//  - Answer: the whole request is taken, goes nowhere, and the reply set by setReply answers it;
//  - ReplaceReply: the request reaches the service; once its whole reply is in, the reply set
//    by setReply goes to the client instead.
class HoldingProxy {
public:
    enum class Mode { Forward, Silent, HoldReply, Refuse, ResetAfterRequest, DropReply, Answer, ReplaceReply };

    explicit HoldingProxy(int servicePort);
    ~HoldingProxy();
    HoldingProxy(const HoldingProxy &) = delete;
    HoldingProxy &operator=(const HoldingProxy &) = delete;

    // Takes effect for the next connection; Refuse at once.
    void setMode(Mode mode);
    // The reply of the Answer and ReplaceReply modes: an HTTP reply with this status and body.
    void setReply(int status, std::string body);
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The request line of every connection so far ("GET /path HTTP/1.1"), in arrival order.
    std::vector<std::string> requestLines() const;
    // How many of them reached the service, and how many of those contain `text`.
    int forwarded() const { return m_forwarded.load(); }
    int forwardedContaining(std::string_view text) const;
    // How many connections to the service have had the start of its reply (or its close): the
    // service has dealt with their requests, whatever reached the client.
    int answeredByService() const { return m_answered.load(); }

private:
    void acceptLoop();
    void relay(int client, Mode mode, const std::string &reply);
    void track(int fd);
    void untrack(int fd);

    int m_servicePort = 0;
    int m_listener = -1;   // -1 while refusing
    int m_portHolder = -1; // while refusing: bound to the port, not listening
    int m_port = 0;
    std::atomic<Mode> m_mode{Mode::Forward};
    std::atomic<int> m_forwarded{0};
    std::atomic<int> m_answered{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_listenerChanged;
    bool m_ending = false;
    std::string m_reply;
    std::vector<std::string> m_requestLines;
    std::vector<std::string> m_forwardedLines;
    std::set<int> m_open; // sockets of live connections, shut down at the end
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

// A port on 127.0.0.1 that nothing listens on.
int closedLoopbackPort();

// A listener on 127.0.0.1 whose accept queue is full and that never accepts: a further
// connection attempt is not answered and runs into the connect time-out.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace protocol::testing
