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

// A socket bound to 127.0.0.1 and `port` (a free one when 0). With `reuse` the address may be
// bound again while another socket of this process that also allows it holds it without
// listening, or while connections of an earlier listener on it linger.
int boundOnLoopback(int port, bool reuse)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const int on = 1;
    if (fd >= 0 && reuse)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind on 127.0.0.1");
    return fd;
}

// A listening socket on 127.0.0.1 and a free port; returns the descriptor and sets port. With
// `samePortAgain` the port keeps its number (`port` when set) and may be bound again (see
// boundOnLoopback).
int listenOnLoopback(int backlog, int &port, bool samePortAgain = false)
{
    const int fd = boundOnLoopback(samePortAgain ? port : 0, samePortAgain);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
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

// True once `message` holds a whole HTTP head and as much body as its Content-Length says.
// A message without Content-Length is whole at its head's end (a request) or only when its
// sender closes (a reply; the caller sees that).
bool wholeMessage(const std::string &message, bool reply)
{
    const std::size_t headEnd = message.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    const std::string length = headField(message, "Content-Length");
    if (length.empty())
        return !reply;
    return message.size() - (headEnd + 4) >= std::strtoul(length.c_str(), nullptr, 10);
}

// An HTTP reply with a text body, closing its connection.
std::string httpReply(int status, const std::string &body)
{
    return "HTTP/1.1 " + std::to_string(status) + " Relay\r\nContent-Type: text/plain\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

bool reachesService(HoldingProxy::Mode mode)
{
    using Mode = HoldingProxy::Mode;
    return mode == Mode::Forward || mode == Mode::HoldReply || mode == Mode::DropReply || mode == Mode::ReplaceReply;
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
    m_listener = listenOnLoopback(16, m_port, true);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HoldingProxy::~HoldingProxy()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR); // wakes the blocked accept
        m_listenerChanged.notify_all();
    }
    m_acceptor.join();
    {
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    // No relay starts any more; the running ones end once their sockets are shut down.
    for (std::thread &relay : m_relays)
        relay.join();
    for (const int fd : {m_listener, m_portHolder}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void HoldingProxy::setMode(Mode mode)
{
    std::unique_lock lock(m_mutex);
    const Mode before = m_mode.exchange(mode);
    if (mode == Mode::Refuse && before != Mode::Refuse) {
        // A shut-down listener refuses at once; the accept loop closes it. A socket that only
        // holds the address keeps the port from being handed to anything else meanwhile.
        ::shutdown(m_listener, SHUT_RDWR);
        m_portHolder = boundOnLoopback(m_port, true);
        m_listenerChanged.wait(lock, [this] { return m_listener < 0; });
    } else if (before == Mode::Refuse && mode != Mode::Refuse) {
        m_listener = listenOnLoopback(16, m_port, true);
        ::close(m_portHolder);
        m_portHolder = -1;
        m_listenerChanged.notify_all();
    }
}

void HoldingProxy::setReply(int status, std::string body)
{
    const std::lock_guard lock(m_mutex);
    m_reply = httpReply(status, body);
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
        int listener = -1;
        {
            const std::lock_guard lock(m_mutex);
            listener = m_listener;
        }
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            std::unique_lock lock(m_mutex);
            if (m_ending)
                return;
            if (m_mode == Mode::Refuse && m_listener >= 0) {
                // Refusing: the port stays closed until another mode opens a new listener.
                ::close(m_listener);
                m_listener = -1;
                m_listenerChanged.notify_all();
                m_listenerChanged.wait(lock, [this] { return m_ending || m_listener >= 0; });
                if (m_ending)
                    return;
            }
            continue;
        }
        track(client);
        const std::lock_guard lock(m_mutex);
        const Mode mode = m_mode.load();
        m_relays.emplace_back([this, client, mode, reply = m_reply] { relay(client, mode, reply); });
    }
}

void HoldingProxy::relay(int client, Mode mode, const std::string &reply)
{
    int service = -1;
    if (reachesService(mode)) {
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
    // The modes that change the reply wait for the service's whole reply before they act.
    const bool keepsReply = mode == Mode::DropReply || mode == Mode::ReplaceReply;
    const bool answersItself = mode == Mode::ResetAfterRequest || mode == Mode::Answer;

    std::string request;      // what the client sent, kept while its end matters
    std::string serviceReply; // what the service answered, in the modes that keep it
    bool lineRecorded = false;
    bool answered = false;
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
            if (!lineRecorded || answersItself)
                request.append(data);
            if (!lineRecorded) {
                if (const std::size_t end = request.find("\r\n"); end != std::string::npos) {
                    lineRecorded = true;
                    const std::lock_guard lock(m_mutex);
                    m_requestLines.push_back(request.substr(0, end));
                    if (service >= 0) {
                        m_forwardedLines.push_back(request.substr(0, end));
                        ++m_forwarded;
                    }
                }
            }
            if (service >= 0)
                sendAll(service, data);
            if (answersItself && wholeMessage(request, false)) {
                if (mode == Mode::Answer) {
                    sendAll(client, reply);
                } else {
                    const linger reset{1, 0}; // closing now resets the connection
                    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                }
                break;
            }
        }
        if (fds[1].fd >= 0 && fds[1].revents != 0) {
            const ssize_t got = ::recv(service, buffer, sizeof buffer, 0);
            if (!answered) {
                answered = true;
                ++m_answered;
            }
            if (got <= 0) {
                // The service is done. A kept-back reply leaves the client waiting.
                fds[1].fd = -1;
                if (mode == Mode::HoldReply)
                    continue;
                if (mode == Mode::ReplaceReply)
                    sendAll(client, reply);
                break;
            }
            const std::string_view data(buffer, static_cast<std::size_t>(got));
            if (mode == Mode::Forward)
                sendAll(client, data);
            if (keepsReply) {
                serviceReply.append(data);
                if (wholeMessage(serviceReply, true)) {
                    if (mode == Mode::ReplaceReply)
                        sendAll(client, reply);
                    break; // DropReply: the client's connection closes without the reply
                }
            }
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
