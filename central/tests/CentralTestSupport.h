#pragma once

#include "CentralServer.h"
#include "DemoData.h"
#include "Scrambler.h"
#include "Stamps.h"
#include "Store.h"
#include "StorePool.h"

#include <BookingBlock.h>
#include <TestSupport.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace central::testing {

// Scrambler constants of the tests; any three values work as long as both sides use them.
inline constexpr protocol::ScramblerConstants kConstants{1846273u, 3141592653u, 271828u};

inline protocol::Timestamp fixedNow()
{
    return {2025, 3, 14, 10, 30, 15, 0};
}

inline protocol::Timestamp dayBefore(protocol::Timestamp t)
{
    t.day -= 1; // 13 March: good enough for the fixed day of the tests
    return t;
}

// The terminal's booking block: 26 fields, numbers left-padded with '0' to at least their width.
struct BlockSpec {
    std::string cardNumber = "100001";
    bool add = true;
    long long balance = 0;
    long long value = 0;
    std::string note;
    std::string project = "220100";
    std::string terminal = "SHOP00001";
    std::string rewardType = "1";
    long long pointsPerUnit = 1;
    long long rewardUnit = 100;
    long long requiredBalance = 0;
    long long employee = 0;
    int cardType = 1;
    long long customerId = 0;
    bool amountInCents = true;
    long long parentCard = 0;
    bool serverComputesReward = true;
    long long giftCardType = 0;
    std::string company = "-1";
};

// The block exactly as the terminal builds it.
inline std::string blockText(const BlockSpec &s)
{
    transactions::BookingFields f;
    f.cardNumber = std::stoll(s.cardNumber);
    f.add = s.add;
    f.balance = s.balance;
    f.value = s.value;
    f.note = s.note;
    f.projectCode = s.project;
    f.terminalCode = s.terminal;
    f.rewardType = s.rewardType;
    f.pointsPerUnit = s.pointsPerUnit;
    f.rewardUnit = s.rewardUnit;
    f.requiredBalance = s.requiredBalance;
    f.employee = s.employee;
    f.cardType = s.cardType;
    f.customerId = s.customerId;
    f.amountInCents = s.amountInCents;
    f.parentCard = s.parentCard;
    f.serverComputesReward = s.serverComputesReward;
    f.giftCardType = s.giftCardType;
    f.company = s.company;
    f.giftValidDays = 365;
    return transactions::bookingBlock(f);
}

using protocol::testing::TempDir;

// The demo data in a fresh database at databasePath, served on 127.0.0.1 and a free port by a
// thread of its own until stop() or the end of the object.
class SeededService {
public:
    SeededService(const std::string &databasePath, const ServiceConfig &config, const HttpServerOptions &options)
    {
        {
            Store store(databasePath);
            store.createSchema();
            seedDemoData(store, config.clock ? config.clock() : protocol::Timestamp::now());
        }
        m_pool = std::make_unique<StorePool>(databasePath);
        m_server = std::make_unique<CentralServer>(*m_pool, config, options);
        m_port = m_server->bind("127.0.0.1", 0);
        if (m_port <= 0)
            throw std::runtime_error("cannot bind the service on 127.0.0.1");
        m_thread = std::thread([this] { m_server->run(); });
    }
    SeededService(const SeededService &) = delete;
    SeededService &operator=(const SeededService &) = delete;
    ~SeededService() { stop(); }

    int port() const { return m_port; }
    void stop()
    {
        m_server->stop();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::unique_ptr<StorePool> m_pool;
    std::unique_ptr<CentralServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

// A bare TCP connection to 127.0.0.1, for requests no HTTP client would send: trickled, oversized,
// half-finished.
class RawConnection {
public:
    // `from`: the loopback address to connect from (127.0.0.0/8), as another client would.
    explicit RawConnection(int port, const char *from = nullptr)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (from && m_fd >= 0) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            inet_pton(AF_INET, from, &source.sin_addr);
            if (::bind(m_fd, reinterpret_cast<sockaddr *>(&source), sizeof source) != 0) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool connected() const { return m_fd >= 0; }
    // False once the service has closed the connection.
    bool send(std::string_view bytes) const
    {
        return m_fd >= 0 && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Tells the service that nothing more comes (the connection stays open for the reply).
    void endSending() const { ::shutdown(m_fd, SHUT_WR); }
    // Everything received until the service closes the connection, `until` shows up, or
    // `guardMs` pass without a byte (a guard against a hanging test, not a timing).
    std::string receive(std::string_view until = {}, int guardMs = 20000)
    {
        while (m_fd >= 0 && (until.empty() || m_received.find(until) == std::string::npos)) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, guardMs) <= 0)
                break;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                m_closed = true;
                break;
            }
            m_received.append(chunk, static_cast<std::size_t>(n));
        }
        return m_received;
    }
    bool closedByPeer() const { return m_closed; }

private:
    int m_fd = -1;
    std::string m_received;
    bool m_closed = false;
};

} // namespace central::testing
