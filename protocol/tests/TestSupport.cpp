#include "TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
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

// Reads until the blank line that ends a request head (or the peer stops); what was read, which
// may hold the start of the body.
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

// The value of a request head's field (letter case of the name ignored); empty when absent.
std::string headField(const std::string &head, std::string_view name)
{
    std::istringstream lines(head.substr(0, head.find("\r\n\r\n")));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon != name.size())
            continue;
        if (!std::equal(name.begin(), name.end(), line.begin(),
                        [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r ") + 1);
        return value;
    }
    return {};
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

void writeDeploymentFile(const std::filesystem::path &path, const std::string &text)
{
    namespace fs = std::filesystem;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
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

LoopbackAcceptor::LoopbackAcceptor(std::function<void(int fd)> handle) : m_handle(std::move(handle))
{
    m_listener = listenOnLoopback(16, m_port);
    m_thread = std::thread([this] {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            m_handle(fd);
            ::close(fd);
        }
    });
}

LoopbackAcceptor::~LoopbackAcceptor()
{
    // Shutting the listener down wakes the blocked accept.
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

RawPeer::RawPeer(Behaviour behaviour) : m_behaviour(behaviour) {}

RawPeer::~RawPeer()
{
    // A held connection would keep the acceptor's thread from ending.
    if (const int held = m_held.load(); held >= 0)
        ::shutdown(held, SHUT_RDWR);
}

void RawPeer::answer(int fd)
{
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
    case Behaviour::Hold: {
        m_held = fd;
        readRequestHead(fd);
        char buffer[4096];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        m_held = -1;
        break;
    }
    }
}

DroppingFront::DroppingFront(std::string serviceHost, std::string dropMarker)
    : m_serviceHost(std::move(serviceHost)), m_dropMarker(std::move(dropMarker))
{
}

void DroppingFront::forwardOrDrop(int fd)
{
    std::string request = readRequestHead(fd);
    const std::size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos || request.substr(0, headEnd).find(m_dropMarker) != std::string::npos) {
        ++m_dropped;
        return;
    }
    // The body, as long as the head says.
    const std::size_t bodyLength = std::strtoul(headField(request, "Content-Length").c_str(), nullptr, 10);
    std::string body = request.substr(headEnd + 4);
    char buffer[4096];
    while (body.size() < bodyLength) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        body.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream requestLine(request.substr(0, request.find("\r\n")));
    std::string method;
    std::string target;
    requestLine >> method >> target;

    httplib::Client service("http://" + m_serviceHost);
    service.set_url_encode(false);
    const httplib::Result reply = method == "POST"
        ? service.Post(target, body, headField(request, "Content-Type"))
        : service.Get(target);
    std::string answer = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    if (reply)
        answer = "HTTP/1.1 " + std::to_string(reply->status) + " Forwarded\r\nContent-Type: text/plain\r\n"
            + "Content-Length: " + std::to_string(reply->body.size()) + "\r\nConnection: close\r\n\r\n"
            + reply->body;
    sendAll(fd, answer);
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

HoldingProxy::HoldingProxy(int servicePort) : m_servicePort(servicePort)
{
    m_listener = listenOnLoopback(16, m_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HoldingProxy::~HoldingProxy()
{
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    {
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    // No relay starts any more; the running ones end once their sockets are shut down.
    for (std::thread &relay : m_relays)
        relay.join();
    ::close(m_listener);
}

std::vector<std::string> HoldingProxy::requestLines() const
{
    const std::lock_guard lock(m_mutex);
    return m_requestLines;
}

int HoldingProxy::forwardedContaining(std::string_view text) const
{
    const std::lock_guard lock(m_mutex);
    int count = 0;
    for (const std::string &line : m_forwardedLines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void HoldingProxy::track(int fd)
{
    const std::lock_guard lock(m_mutex);
    m_open.insert(fd);
}

void HoldingProxy::untrack(int fd)
{
    const std::lock_guard lock(m_mutex);
    m_open.erase(fd);
}

void HoldingProxy::acceptLoop()
{
    for (;;) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        track(client);
        const Mode mode = m_mode.load();
        const std::lock_guard lock(m_mutex);
        m_relays.emplace_back([this, client, mode] { relay(client, mode); });
    }
}

void HoldingProxy::relay(int client, Mode mode)
{
    int service = -1;
    if (mode != Mode::Silent) {
        service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(m_servicePort);
        if (service >= 0 && ::connect(service, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            track(service);
        } else {
            if (service >= 0)
                ::close(service);
            service = -1;
        }
    }

    std::string head; // the start of the request, up to its first line end
    bool lineRecorded = false;
    pollfd fds[2] = {{client, POLLIN, 0}, {service, POLLIN, 0}}; // poll skips a negative descriptor
    char buffer[16384];
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break; // the client gave up or is done
            const std::string_view data(buffer, static_cast<std::size_t>(got));
            if (!lineRecorded) {
                head.append(data);
                if (const std::size_t end = head.find("\r\n"); end != std::string::npos) {
                    lineRecorded = true;
                    const std::lock_guard lock(m_mutex);
                    m_requestLines.push_back(head.substr(0, end));
                    if (service >= 0) {
                        m_forwardedLines.push_back(head.substr(0, end));
                        ++m_forwarded;
                    }
                }
            }
            if (service >= 0)
                sendAll(service, data);
        }
        if (fds[1].fd >= 0 && fds[1].revents != 0) {
            const ssize_t got = ::recv(service, buffer, sizeof buffer, 0);
            if (got <= 0) {
                // The service is done. A kept-back reply leaves the client waiting.
                fds[1].fd = -1;
                if (mode == Mode::Forward)
                    break;
                continue;
            }
            if (mode == Mode::Forward)
                sendAll(client, std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }
    for (const int fd : {client, service}) {
        if (fd < 0)
            continue;
        untrack(fd);
        ::close(fd);
    }
}

} // namespace protocol::testing
