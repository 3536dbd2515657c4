#include "HttpServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace central {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTick{100};     // how often deadlines are looked at
constexpr std::chrono::milliseconds kLinger{1000};  // reading what a refused client still sends
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr int kReadRounds = 8; // chunks read from one connection before the others get their turn
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

const char *refusalText(int status)
{
    switch (status) {
    case 408: return "request timeout\r\n";
    case 413:
    case 414:
    case 431: return "request too large\r\n";
    default: return "bad request\r\n";
    }
}

std::string peerAddress(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&address)->sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&address)->sin6_addr, text, sizeof text);
    return text;
}

struct Connection {
    enum class State {
        Reading,  // waiting for (the rest of) a request
        Working,  // a worker runs the handler; input waits
        Writing,  // sending the reply
        Draining, // refused: reading and dropping what the client still sends, then closing
    };
    std::uint64_t id = 0;
    std::string remote;
    SteadyClock::time_point opened;
    std::size_t requests = 0; // taken from this connection so far
    State state = State::Reading;
    std::string in;
    std::optional<HttpHead> head; // of the request being read, once complete
    bool idle = true;             // no byte of the next request yet
    std::string out; // bytes for the socket (encrypted on a TLS connection)
    std::size_t sent = 0;
    std::unique_ptr<TlsSession> tls; // null on a plain connection
    bool keepAlive = false;
    bool inputEnded = false; // the client will send nothing more (it may still read)
    bool lingerAfterWrite = false;
    SteadyClock::time_point deadline;
};

struct Job {
    int fd;
    std::uint64_t id;
    HttpRequest request;
    std::string remote;
    bool workerSends; // plain connection: the worker may write the reply to the socket itself
    bool keepAlive;   // the connection stays open after the reply (the reply says so)
};

struct Done {
    int fd;
    std::uint64_t id;
    std::string response;
    std::size_t sent; // bytes the worker could send at once
    bool keepAlive;
};

} // namespace

struct HttpServer::Impl {
    Handler handler;
    HttpServerOptions options;
    std::string error;
    int listenFd = -1;
    int wakeFd = -1;
    int epollFd = -1;
    std::atomic<bool> stopRequested{false};

    std::unordered_map<int, Connection> connections;
    std::unordered_map<std::string, std::size_t> perAddress; // open connections of each client
    bool accepting = true;
    std::uint64_t nextId = 1;

    std::mutex jobMutex;
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    bool workersStop = false;
    std::vector<std::thread> workers;

    std::mutex doneMutex;
    std::vector<Done> done;

    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeFd, &one, sizeof one);
    }

    void watch(int fd, std::uint32_t events) const
    {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &event);
    }

    void close(int fd)
    {
        epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        const auto found = connections.find(fd);
        if (found == connections.end())
            return;
        if (const auto address = perAddress.find(found->second.remote);
            address != perAddress.end() && --address->second == 0)
            perAddress.erase(address);
        connections.erase(found);
        if (!accepting && connections.size() < options.maxConnections)
            setAccepting(true);
    }

    // The listening socket is watched only while there is room: without room new connections
    // wait in the kernel's backlog.
    void setAccepting(bool on)
    {
        accepting = on;
        epoll_event event{};
        event.events = on ? std::uint32_t{EPOLLIN} : 0u;
        event.data.fd = listenFd;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &event);
    }

    void startWorkers()
    {
        unsigned count = options.workers;
        if (count == 0)
            count = std::max(16u, 4 * std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            workers.emplace_back([this] { workLoop(); });
    }

    void stopWorkers()
    {
        {
            const std::lock_guard lock(jobMutex);
            workersStop = true;
            jobs.clear();
        }
        jobReady.notify_all();
        for (std::thread &t : workers)
            t.join();
        workers.clear();
    }

    void workLoop()
    {
        while (true) {
            std::unique_lock lock(jobMutex);
            jobReady.wait(lock, [this] { return workersStop || !jobs.empty(); });
            if (workersStop)
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();

            Reply reply;
            try {
                reply = handler(job.request, job.remote);
            } catch (...) {
                reply = {500, "internal error\r\n"};
            }
            const bool keepAlive = job.keepAlive;
            std::string response = httpResponse(reply.status, reply.body, keepAlive);
            // The loop leaves a working connection alone (it is not even watched), so the worker
            // may send a plain reply itself: the client has it without waiting for the loop's turn.
            // A TLS session belongs to the loop, which encrypts the reply.
            std::size_t sent = 0;
            if (job.workerSends) {
                const ssize_t n = ::send(job.fd, response.data(), response.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                sent = n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            {
                const std::lock_guard doneLock(doneMutex);
                done.push_back({job.fd, job.id, std::move(response), sent, keepAlive});
            }
            wake();
        }
    }

    void acceptAll()
    {
        while (connections.size() < options.maxConnections) {
            const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return; // EAGAIN, or a connection that went away before it was taken
            std::string remote = peerAddress(fd);
            std::size_t &ofAddress = perAddress[remote];
            if (ofAddress >= options.maxConnectionsPerAddress) {
                refuseAtOnce(fd);
                continue;
            }
            ++ofAddress;
            const int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            Connection &c = connections[fd];
            c.id = nextId++;
            c.remote = std::move(remote);
            c.opened = SteadyClock::now();
            c.deadline = c.opened + options.idleTimeout;
            if (options.tls)
                c.tls = std::make_unique<TlsSession>(*options.tls);
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
        }
        setAccepting(false);
    }

    // A connection over its address's share: answered 503 (nothing of it was done) and closed without
    // waiting. What the client sent already is read first, so that the close does not reset the
    // connection and take the answer with it.
    void refuseAtOnce(int fd)
    {
        if (!options.tls) {
            const std::string busy = httpResponse(503, "too many connections\r\n", false);
            ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::shutdown(fd, SHUT_WR);
            std::string ignored;
            readFrom(fd, ignored, false);
        }
        ::close(fd);
    }

    // Reads what is there, a bounded amount per call so that one fast client cannot hold the
    // loop; false when the client closed or the connection failed.
    bool readFrom(int fd, std::string &into, bool keep)
    {
        std::array<char, kReadChunk> chunk{};
        const std::size_t cap = options.sizes.requestLine + options.sizes.headerBytes + options.sizes.body + kReadChunk;
        for (int round = 0; round < kReadRounds && (!keep || into.size() < cap); ++round) {
            const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (n > 0) {
                if (keep)
                    into.append(chunk.data(), static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        return true;
    }

    // Reads into the connection's request bytes, through its TLS session if it has one; false
    // when the client closed or the connection failed.
    bool receive(int fd, Connection &c)
    {
        if (!c.tls)
            return readFrom(fd, c.in, true);
        // Bounded like a plain read: what one call reads decrypts to no more than it was.
        std::string encrypted;
        const bool open = readFrom(fd, encrypted, true);
        if (!encrypted.empty() && c.idle && c.in.empty()) {
            // A handshake under way is a request under way: it runs on the request deadline.
            c.idle = false;
            c.deadline = SteadyClock::now() + options.requestDeadline;
        }
        const TlsSession::Status status = c.tls->receive(encrypted, c.in);
        queueTlsOutput(fd, c);
        if (status == TlsSession::Status::Failed) {
            // Hand the client its alert if the socket takes it at once; the connection is done.
            c.out.erase(0, c.sent);
            c.sent = 0;
            ::send(fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            c.out.clear();
            return false;
        }
        return open && status == TlsSession::Status::Open;
    }

    // Handshake records and early answers of a TLS session wait in the connection's output; the
    // loop sends them when the socket is writable.
    void queueTlsOutput(int fd, Connection &c)
    {
        std::string bytes = c.tls->takeOutput();
        if (bytes.empty())
            return;
        c.out += bytes;
        if (c.state == Connection::State::Reading)
            watch(fd, EPOLLIN | EPOLLOUT);
    }

    // Sends what of the output the socket takes now; false when the connection failed.
    bool sendPending(int fd, Connection &c)
    {
        while (c.sent < c.out.size()) {
            const ssize_t n = ::send(fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) {
                c.sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        return true;
    }

    void refuse(int fd, Connection &c, int status)
    {
        c.in.clear();
        c.head.reset();
        c.keepAlive = false;
        c.lingerAfterWrite = true;
        startWriting(fd, c, httpResponse(status, refusalText(status), false));
    }

    void startWriting(int fd, Connection &c, std::string response, std::size_t sent = 0)
    {
        c.state = Connection::State::Writing;
        if (c.tls) {
            // Output of the session still unsent (its tickets, say) goes first.
            c.out.erase(0, c.sent);
            c.sent = 0;
            c.tls->send(response);
            if (!c.keepAlive)
                c.tls->close();
            c.out += c.tls->takeOutput();
        } else {
            c.out = std::move(response);
            c.sent = sent;
        }
        c.deadline = SteadyClock::now() + options.writeDeadline;
        flush(fd, c);
    }

    // Takes the next request from the connection's input when it is all there.
    void processInput(int fd, Connection &c)
    {
        if (c.in.empty())
            return;
        if (c.idle) {
            c.idle = false;
            c.deadline = SteadyClock::now() + options.requestDeadline;
        }
        if (!c.head) {
            HttpHead head = parseHttpHead(c.in, options.sizes);
            if (head.status == HttpHead::Status::Incomplete)
                return;
            if (head.status == HttpHead::Status::Refused)
                return refuse(fd, c, head.refusal);
            c.head = std::move(head);
            if (c.head->request.expectsContinue() && c.in.size() < c.head->headLength + c.head->bodyLength) {
                if (c.tls) {
                    c.tls->send(kContinue);
                    queueTlsOutput(fd, c);
                } else {
                    ::send(fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
                }
            }
        }
        const std::size_t total = c.head->headLength + c.head->bodyLength;
        if (c.in.size() < total)
            return;
        ++c.requests;
        const bool keep = c.head->request.keepAlive() && c.requests < options.maxRequestsPerConnection
            && SteadyClock::now() - c.opened < options.maxConnectionAge;
        Job job{fd, c.id, std::move(c.head->request), c.remote, !c.tls, keep};
        job.request.body = c.in.substr(c.head->headLength, c.head->bodyLength);
        c.in.erase(0, total);
        c.head.reset();
        c.state = Connection::State::Working;
        // Out of the loop's sight until the reply is done; the connection (and its descriptor)
        // stays open meanwhile, whatever the client does.
        epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        {
            const std::lock_guard lock(jobMutex);
            jobs.push_back(std::move(job));
        }
        jobReady.notify_one();
    }

    void flush(int fd, Connection &c)
    {
        if (!sendPending(fd, c))
            return close(fd);
        if (c.sent < c.out.size())
            return watch(fd, EPOLLOUT);
        c.out.clear();
        c.sent = 0;
        if (c.lingerAfterWrite) {
            // Closing with unread input would reset the connection and could lose the reply.
            ::shutdown(fd, SHUT_WR);
            c.state = Connection::State::Draining;
            c.deadline = SteadyClock::now() + kLinger;
            return watch(fd, EPOLLIN);
        }
        if (!c.keepAlive)
            return close(fd);
        c.state = Connection::State::Reading;
        c.idle = true;
        c.deadline = SteadyClock::now() + options.idleTimeout;
        watch(fd, EPOLLIN);
        processInput(fd, c);
    }

    void onEvent(int fd, std::uint32_t events)
    {
        const auto found = connections.find(fd);
        if (found == connections.end())
            return;
        Connection &c = found->second;
        switch (c.state) {
        case Connection::State::Reading: {
            if (!c.out.empty()) {
                // TLS output waiting while the request comes in.
                if (!sendPending(fd, c))
                    return close(fd);
                if (c.sent == c.out.size()) {
                    c.out.clear();
                    c.sent = 0;
                    watch(fd, EPOLLIN);
                }
            }
            // A client may end its side right after the request: answer what came first.
            c.inputEnded = !receive(fd, c);
            const std::uint64_t id = c.id;
            processInput(fd, c);
            const auto still = connections.find(fd);
            if (still != connections.end() && still->second.id == id && still->second.inputEnded
                && still->second.state == Connection::State::Reading)
                close(fd);
            return;
        }
        case Connection::State::Draining: {
            std::string ignored;
            if (!readFrom(fd, ignored, false))
                close(fd);
            return;
        }
        case Connection::State::Writing:
            if (events & (EPOLLERR | EPOLLHUP))
                return close(fd);
            return flush(fd, c);
        case Connection::State::Working:
            return; // not watched while a worker has it
        }
    }

    void takeDone()
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(wakeFd, &count, sizeof count);
        std::vector<Done> finished;
        {
            const std::lock_guard lock(doneMutex);
            finished.swap(done);
        }
        for (Done &d : finished) {
            const auto found = connections.find(d.fd);
            if (found == connections.end() || found->second.id != d.id
                || found->second.state != Connection::State::Working)
                continue;
            epoll_event event{};
            event.data.fd = d.fd;
            epoll_ctl(epollFd, EPOLL_CTL_ADD, d.fd, &event);
            found->second.keepAlive = d.keepAlive && !found->second.inputEnded;
            startWriting(d.fd, found->second, std::move(d.response), d.sent);
        }
    }

    void expire()
    {
        const auto now = SteadyClock::now();
        std::vector<int> due;
        for (const auto &[fd, c] : connections)
            if (c.state != Connection::State::Working && now >= c.deadline)
                due.push_back(fd);
        for (int fd : due) {
            Connection &c = connections[fd];
            // A TLS handshake that did not finish has no channel for the answer.
            if (c.state == Connection::State::Reading && !c.idle && (!c.tls || c.tls->handshakeDone()))
                refuse(fd, c, 408);
            else
                close(fd);
        }
    }

    bool serve()
    {
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        if (epollFd < 0)
            return false;
        for (const int fd : {listenFd, wakeFd}) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
        }
        startWorkers();
        std::array<epoll_event, 64> events{};
        auto nextExpiry = SteadyClock::now() + kTick;
        while (!stopRequested) {
            const int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(kTick.count()));
            for (int i = 0; i < n && !stopRequested; ++i) {
                const int fd = events[static_cast<std::size_t>(i)].data.fd;
                if (fd == listenFd)
                    acceptAll();
                else if (fd == wakeFd)
                    takeDone();
                else
                    onEvent(fd, events[static_cast<std::size_t>(i)].events);
            }
            if (SteadyClock::now() >= nextExpiry) {
                expire();
                nextExpiry = SteadyClock::now() + kTick;
            }
        }
        // Workers first: one may still be sending on a connection's descriptor.
        stopWorkers();
        for (const auto &entry : connections)
            ::close(entry.first);
        connections.clear();
        return true;
    }
};

HttpServer::HttpServer(Handler handler, HttpServerOptions options) : m_impl(std::make_unique<Impl>())
{
    m_impl->handler = std::move(handler);
    m_impl->options = options;
    m_impl->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HttpServer::~HttpServer()
{
    stop();
    for (const int fd : {m_impl->listenFd, m_impl->wakeFd, m_impl->epollFd})
        if (fd >= 0)
            ::close(fd);
}

int HttpServer::bind(const std::string &host, int port)
{
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        m_impl->error = "cannot listen on " + where + ": " + gai_strerror(rc);
        return -1;
    }
    int failure = 0;
    for (addrinfo *a = found; a && m_impl->listenFd < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        // Address reuse lets a restart bind while old connections linger; port sharing
        // (SO_REUSEPORT) stays off so that a second service on the same port fails here.
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, m_impl->options.backlog) != 0) {
            failure = errno;
            ::close(fd);
            continue;
        }
        m_impl->listenFd = fd;
    }
    freeaddrinfo(found);
    if (m_impl->listenFd < 0) {
        m_impl->error = "cannot listen on " + where + ": " + std::strerror(failure);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(m_impl->listenFd, reinterpret_cast<sockaddr *>(&bound), &length);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in *>(&bound)->sin_port);
}

const std::string &HttpServer::error() const
{
    return m_impl->error;
}

bool HttpServer::run()
{
    if (m_impl->listenFd < 0 || m_impl->wakeFd < 0)
        return false;
    const bool served = m_impl->stopRequested || m_impl->serve();
    // Nobody is answered any more: refuse new connections rather than let them wait.
    ::close(m_impl->listenFd);
    m_impl->listenFd = -1;
    return served;
}

void HttpServer::stop()
{
    m_impl->stopRequested = true;
    if (m_impl->wakeFd >= 0)
        m_impl->wake();
}

} // namespace central
