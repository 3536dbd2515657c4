#pragma once

// Real peers on the loopback interface and a scratch folder, for the client tests.

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <mutex>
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

// A raw TCP peer on 127.0.0.1 that misbehaves in one chosen way for every connection.
class RawPeer {
public:
    enum class Behaviour {
        CloseAtOnce,          // accepts and closes without reading
        CloseAfterRequest,    // reads the request head, then closes without a reply
        ResetAfterRequest,    // reads the request head, then resets the connection
        HalfHeaders,          // sends part of a status line and headers, then closes
        HalfBody,             // promises 100 bytes of body, sends 4, then closes
    };

    explicit RawPeer(Behaviour behaviour);
    ~RawPeer();
    RawPeer(const RawPeer &) = delete;
    RawPeer &operator=(const RawPeer &) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    int connections() const { return m_connections.load(); }

private:
    void serve();

    Behaviour m_behaviour;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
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

// A TCP relay on 127.0.0.1 in front of a real service (for example a seeded central service).
// Every request passes both ways, except one whose request line contains `dropWhen`: that request
// is read and the connection is then closed without a reply, as a line that breaks after the
// request went out. One connection at a time.
class DroppingRelay {
public:
    DroppingRelay(int servicePort, std::string dropWhen);
    ~DroppingRelay();
    DroppingRelay(const DroppingRelay &) = delete;
    DroppingRelay &operator=(const DroppingRelay &) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The request line of every connection so far ("POST /path HTTP/1.0"), in arrival order.
    std::vector<std::string> requestLines() const;

private:
    void serve();
    void relay(int client);

    int m_servicePort = 0;
    std::string m_dropWhen;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_client{-1}; // the connection being relayed, shut down at the end
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::thread m_thread;
};

} // namespace protocol::testing
