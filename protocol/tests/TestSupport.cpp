#include "TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace protocol::testing {
namespace {

// The tests speak to 127.0.0.1 only; a proxy from the environment must not come between.
const bool kProxyEnvironmentCleared = [] {
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    return true;
}();

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A listening socket on 127.0.0.1 and a free port; returns the descriptor and sets port.
int listenOnLoopback(int backlog, int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, backlog) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void sendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Reads until the blank line that ends a request head (or the peer stops); what was read.
std::string readRequestHead(int fd)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

} // namespace

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "protocol-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool fileExists(const std::filesystem::path &path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

LocalServer::LocalServer()
{
    (void)kProxyEnvironmentCleared;
    m_server.set_tcp_nodelay(true);
}

void LocalServer::start()
{
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot bind the test server to 127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // The socket already listens; this only makes sure stop() finds the loop running.
    while (!m_server.is_running())
        std::this_thread::yield();
}

LocalServer::~LocalServer()
{
    if (m_thread.joinable()) {
        m_server.stop();
        m_thread.join();
    }
}

RawPeer::RawPeer(Behaviour behaviour) : m_behaviour(behaviour)
{
    m_listener = listenOnLoopback(16, m_port);
    m_thread = std::thread([this] { serve(); });
}

RawPeer::~RawPeer()
{
    // Shutting the listener down wakes the blocked accept.
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

void RawPeer::serve()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ++m_connections;
        switch (m_behaviour) {
        case Behaviour::CloseAtOnce:
            break;
        case Behaviour::CloseAfterRequest:
            readRequestHead(fd);
            break;
        case Behaviour::ResetAfterRequest: {
            readRequestHead(fd);
            const linger reset{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            break;
        }
        case Behaviour::HalfHeaders:
            readRequestHead(fd);
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Ty");
            break;
        case Behaviour::HalfBody:
            readRequestHead(fd);
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nBAL=");
            break;
        }
        ::close(fd);
    }
}

int closedLoopbackPort()
{
    int port = 0;
    const int fd = listenOnLoopback(1, port);
    ::close(fd);
    return port;
}

SilentListener::SilentListener()
{
    m_listener = listenOnLoopback(0, m_port);
    // One completed connection fills an accept queue of length zero; later SYNs are dropped.
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(m_port);
    ::connect(filler, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    m_fillers.push_back(filler);
}

SilentListener::~SilentListener()
{
    for (const int fd : m_fillers)
        ::close(fd);
    ::close(m_listener);
}

DroppingRelay::DroppingRelay(int servicePort, std::string dropWhen)
    : m_servicePort(servicePort), m_dropWhen(std::move(dropWhen))
{
    m_listener = listenOnLoopback(16, m_port);
    m_thread = std::thread([this] { serve(); });
}

DroppingRelay::~DroppingRelay()
{
    ::shutdown(m_listener, SHUT_RDWR);
    if (const int client = m_client.load(); client >= 0)
        ::shutdown(client, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

std::vector<std::string> DroppingRelay::requestLines() const
{
    const std::lock_guard lock(m_mutex);
    return m_requestLines;
}

void DroppingRelay::serve()
{
    for (;;) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        m_client = client;
        relay(client);
        m_client = -1;
        ::close(client);
    }
}

void DroppingRelay::relay(int client)
{
    const std::string head = readRequestHead(client);
    const std::string line = head.substr(0, head.find("\r\n"));
    {
        const std::lock_guard lock(m_mutex);
        m_requestLines.push_back(line);
    }
    if (line.find(m_dropWhen) != std::string::npos)
        return;

    const int service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(m_servicePort);
    if (service < 0 || ::connect(service, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (service >= 0)
            ::close(service);
        return;
    }
    sendAll(service, head);
    // Both directions until either side is done.
    pollfd fds[2] = {{client, POLLIN, 0}, {service, POLLIN, 0}};
    char buffer[16384];
    for (bool open = true; open && ::poll(fds, 2, -1) > 0;) {
        for (int i = 0; i < 2 && open; ++i) {
            if (fds[i].revents == 0)
                continue;
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                open = false;
            else
                sendAll(fds[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }
    ::close(service);
}

} // namespace protocol::testing
