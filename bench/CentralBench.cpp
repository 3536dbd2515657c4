// The reference service against the floor of the database work it has to do, in one run on this
// machine: bookings one after another (HTTP on loopback, a new connection per call as the terminal
// makes them, or one kept-alive connection; and the service called without HTTP) and from 16
// clients, the ceiling a bare loopback round trip leaves, the WAL after many bookings, and the CPU
// of a card lookup.
// Each benchmark runs a fixed number of requests and reports its figures as counters.
#include <CentralServer.h>
#include <DemoData.h>
#include <Handlers.h>
#include <Store.h>
#include <StorePool.h>

#include <BookingBlock.h>
#include <ServiceClient.h>
#include <TokenForms.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <ctime>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr protocol::ScramblerConstants kConstants{1846273u, 3141592653u, 271828u};
constexpr long long kCard = 200001; // loyalty card of the money project, with a customer
constexpr int kClients = 16;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A fresh seeded database in its own temporary folder.
class SeededDatabase {
public:
    SeededDatabase()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "central-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        central::Store store(path());
        store.createSchema();
        central::seedDemoData(store, protocol::Timestamp::now());
    }
    ~SeededDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string path() const { return (m_folder / "central.db").string(); }
    std::uintmax_t walBytes() const
    {
        std::error_code ignored;
        return std::filesystem::file_size(path() + "-wal", ignored);
    }

private:
    std::filesystem::path m_folder;
};

// The least a booking costs in SQLite: one synced transaction that reads the card, writes it and
// adds the history row, with statements prepared once.
class RawBooker {
public:
    explicit RawBooker(const std::string &path)
    {
        sqlite3_open(path.c_str(), &m_db);
        sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        prepare(&m_read, "SELECT balance FROM cards WHERE card_number = ?1");
        prepare(&m_update, "UPDATE cards SET balance = ?2, transaction_count = transaction_count + 1, "
                           "last_transaction_date = ?3, total_sum = total_sum + ?4 WHERE card_number = ?1");
        prepare(&m_insert, "INSERT INTO transactions (card_number, project, terminal, direction, value, booked, "
                           "balance_before, balance_after, employee, note, booked_at, request_token) "
                           "VALUES (?1, '220200', 'SHOP00002', 1, ?2, ?2, ?3, ?4, 0, '', ?5, ?6)");
    }
    ~RawBooker()
    {
        for (sqlite3_stmt *s : {m_read, m_update, m_insert})
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    void book(long long value, const std::string &token)
    {
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(m_read, 1, kCard);
        sqlite3_step(m_read);
        const long long balance = sqlite3_column_int64(m_read, 0);
        sqlite3_reset(m_read);
        sqlite3_bind_int64(m_update, 1, kCard);
        sqlite3_bind_int64(m_update, 2, balance + value);
        sqlite3_bind_text(m_update, 3, "2026-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_update, 4, value);
        sqlite3_step(m_update);
        sqlite3_reset(m_update);
        sqlite3_bind_int64(m_insert, 1, kCard);
        sqlite3_bind_int64(m_insert, 2, value);
        sqlite3_bind_int64(m_insert, 3, balance);
        sqlite3_bind_int64(m_insert, 4, balance + value);
        sqlite3_bind_text(m_insert, 5, "2026-01-01 10:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 6, token.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    void prepare(sqlite3_stmt **statement, const char *sql)
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_read = nullptr;
    sqlite3_stmt *m_update = nullptr;
    sqlite3_stmt *m_insert = nullptr;
};

// The booking of 1.00 on the test card as the terminal sends it; `seen` (the balance the terminal
// saw) makes each request text unique.
transactions::BookingFields bookingFields(long long seen)
{
    transactions::BookingFields fields;
    fields.cardNumber = kCard;
    fields.balance = seen;
    fields.value = 100;
    fields.projectCode = "220200";
    fields.terminalCode = "SHOP00002";
    return fields;
}

std::string bookingToken(long long seen)
{
    static const protocol::Scrambler scrambler(kConstants);
    return protocol::bookingStampedBlock(scrambler, protocol::Timestamp::now(),
                                         transactions::bookingBlock(bookingFields(seen)));
}

// The service on 127.0.0.1 and a free port, in this process.
class LocalService {
public:
    LocalService() : m_pool(m_database.path())
    {
        central::ServiceConfig config;
        config.scrambler = kConstants;
        m_server = std::make_unique<central::CentralServer>(m_pool, config);
        m_port = m_server->bind("127.0.0.1", 0);
        if (m_port <= 0)
            throw std::runtime_error("cannot bind the service on 127.0.0.1");
        m_thread = std::thread([this] { m_server->run(); });
    }
    ~LocalService()
    {
        m_server->stop();
        m_thread.join();
    }

    std::string url(const std::string &pathAndToken) const
    {
        return protocol::serviceUrl("127.0.0.1:" + std::to_string(m_port), pathAndToken);
    }
    std::string bookingUrl(const std::string &token) const { return url("/SW2012/Transact/Transact11.dll?" + token); }
    static bool post(const std::string &url) { return protocol::ServicePost(url, {}).rfind("SUCCESS=", 0) == 0; }
    bool book(long long seen) const { return post(bookingUrl(bookingToken(seen))); }

    std::uintmax_t walBytes() const { return m_database.walBytes(); }

private:
    SeededDatabase m_database;
    central::StorePool m_pool;
    std::unique_ptr<central::CentralServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

// An HTTP/1.1 client that keeps one connection to the service open across requests (one libcurl
// handle reused); counts the connections it had to open.
class KeptConnection {
public:
    KeptConnection()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_handle = curl_easy_init();
        if (!m_handle)
            throw std::runtime_error("cannot create a libcurl handle");
        curl_easy_setopt(m_handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, 10'000L);
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &KeptConnection::append);
        curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &m_reply);
    }
    ~KeptConnection()
    {
        curl_easy_cleanup(m_handle);
        curl_global_cleanup();
    }
    KeptConnection(const KeptConnection &) = delete;
    KeptConnection &operator=(const KeptConnection &) = delete;

    // True when the service accepted the booking.
    bool book(const std::string &url) { return exchange(url, true) == 200 && m_reply.rfind("SUCCESS=", 0) == 0; }
    // A GET, to time the HTTP exchange alone; true on status 200.
    bool get(const std::string &url) { return exchange(url, false) == 200; }
    long connects() const { return m_connects; }

private:
    // The reply's status, 0 when the exchange failed.
    long exchange(const std::string &url, bool post)
    {
        m_reply.clear();
        curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
        if (post) {
            curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, "");
            curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE, 0L);
        } else {
            curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
        }
        long status = 0;
        long connects = 0;
        const bool done = curl_easy_perform(m_handle) == CURLE_OK;
        curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(m_handle, CURLINFO_NUM_CONNECTS, &connects);
        m_connects += connects;
        return done ? status : 0;
    }

    static std::size_t append(char *data, std::size_t size, std::size_t count, void *reply)
    {
        static_cast<std::string *>(reply)->append(data, size * count);
        return size * count;
    }

    CURL *m_handle = nullptr;
    std::string m_reply;
    long m_connects = 0;
};

enum class Connections { NewPerCall, KeptAlive };

// The disk's sync time drifts with whatever else the machine does, so the floor and the service
// take turns: each booking (or round of bookings) of one is followed by the same of the other.
// The service is called with a new connection per booking, as the terminal does, or over one
// kept-alive connection, which leaves out the connection set-up.
void BM_BookingsOneAfterAnother(benchmark::State &state, Connections connections)
{
    const int count = int(state.range(0));
    long connects = 0;
    double callSeconds = 0;
    double rawSeconds = 0;
    double storeSeconds = 0;
    double serviceSeconds = 0;
    double inProcessSeconds = 0;
    for (auto _ : state) {
        SeededDatabase rawDatabase;
        RawBooker raw(rawDatabase.path());
        // The service's own database work without HTTP, to tell the two shares apart.
        SeededDatabase storeDatabase;
        central::StorePool store(storeDatabase.path());
        // The whole service (token, rules, database) called in this thread, without HTTP.
        SeededDatabase inProcessDatabase;
        central::StorePool inProcessPool(inProcessDatabase.path());
        central::ServiceConfig inProcessConfig;
        inProcessConfig.scrambler = kConstants;
        const central::CentralService inProcess(inProcessPool, inProcessConfig);
        LocalService service;
        KeptConnection kept;
        const protocol::Timestamp now = protocol::Timestamp::now();
        for (int i = 0; i < count; ++i) {
            const std::string token = bookingToken(i);
            const central::BookingBlock block =
                *central::parseBookingBlock(transactions::bookingBlock(bookingFields(i)));
            const std::string url = service.bookingUrl(token);
            bool stored = false;
            bool served = false;
            bool servedInProcess = false;
            const std::function<void()> turns[] = {
                [&] { raw.book(100, token); },
                [&] { store.write([&](central::Store &writer) { stored = writer.book(block, token, now).refusal == 0; }); },
                [&] { served = connections == Connections::KeptAlive ? kept.book(url) : LocalService::post(url); },
                [&] {
                    servedInProcess =
                        inProcess.booking("/SW2012/Transact/Transact11.dll?" + token).body.rfind("SUCCESS=", 0) == 0;
                },
            };
            double *const seconds[] = {&rawSeconds, &storeSeconds, &serviceSeconds, &inProcessSeconds};
            constexpr int kTurns = 4;
            // Each goes first, second, third and last in turn: a sync right after another one may cost more.
            for (int k = 0; k < kTurns; ++k) {
                const int which = (i + k) % kTurns;
                const auto start = SteadyClock::now();
                turns[which]();
                *seconds[which] += secondsSince(start);
            }
            if (!stored || !served || !servedInProcess) {
                state.SkipWithError("booking refused");
                return;
            }
        }
        // The HTTP exchange alone: GET / with the same client, no disk.
        const std::string root = service.url("/");
        const auto start = SteadyClock::now();
        for (int i = 0; i < count; ++i) {
            if (connections == Connections::KeptAlive) {
                if (!kept.get(root)) {
                    state.SkipWithError("GET / failed");
                    return;
                }
            } else {
                protocol::ServiceGet(root); // throws when it fails
            }
        }
        callSeconds = secondsSince(start) / count;
        connects = kept.connects();
    }
    state.counters["raw_per_s"] = count / rawSeconds;
    state.counters["store_per_s"] = count / storeSeconds;
    state.counters["service_per_s"] = count / serviceSeconds;
    state.counters["in_process_per_s"] = count / inProcessSeconds;
    state.counters["ratio"] = rawSeconds / serviceSeconds;
    state.counters["in_process_ratio"] = rawSeconds / inProcessSeconds;
    state.counters["call_ms"] = callSeconds * 1000;
    if (connections == Connections::KeptAlive)
        state.counters["connections"] = double(connects);
}
BENCHMARK_CAPTURE(BM_BookingsOneAfterAnother, new_connection, Connections::NewPerCall)
    ->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BookingsOneAfterAnother, kept_connection, Connections::KeptAlive)
    ->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A bare TCP round trip on loopback between two threads (an 11-byte message echoed back, no
// HTTP, no service), taken in turns with raw SQLite bookings: the ceiling any service over TCP can
// reach against the floor on this machine is raw / (raw + round trip), before it parses a request.
class LoopbackEcho {
public:
    LoopbackEcho()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_echo = std::thread([listener] {
            const int peer = ::accept(listener, nullptr, nullptr);
            ::close(listener);
            noDelay(peer);
            char buffer[64];
            ssize_t n = 0;
            while ((n = ::read(peer, buffer, sizeof buffer)) > 0)
                if (::write(peer, buffer, std::size_t(n)) != n)
                    break;
            ::close(peer);
        });
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect on 127.0.0.1");
        noDelay(m_socket);
    }
    ~LoopbackEcho()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_echo.join();
    }
    LoopbackEcho(const LoopbackEcho &) = delete;
    LoopbackEcho &operator=(const LoopbackEcho &) = delete;

    bool roundTrip()
    {
        static constexpr char kMessage[] = "hello world";
        char buffer[sizeof kMessage];
        std::size_t received = 0;
        if (::write(m_socket, kMessage, sizeof kMessage - 1) != ssize_t(sizeof kMessage - 1))
            return false;
        while (received < sizeof kMessage - 1) {
            const ssize_t n = ::read(m_socket, buffer + received, sizeof kMessage - 1 - received);
            if (n <= 0)
                return false;
            received += std::size_t(n);
        }
        return true;
    }

private:
    static void noDelay(int socket)
    {
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    int m_socket = -1;
    std::thread m_echo;
};

void BM_LoopbackCeiling(benchmark::State &state)
{
    const int count = int(state.range(0));
    double rawSeconds = 0;
    double tripSeconds = 0;
    for (auto _ : state) {
        SeededDatabase rawDatabase;
        RawBooker raw(rawDatabase.path());
        LoopbackEcho echo;
        for (int i = 0; i < count; ++i) {
            auto start = SteadyClock::now();
            raw.book(100, bookingToken(i));
            rawSeconds += secondsSince(start);
            start = SteadyClock::now();
            if (!echo.roundTrip()) {
                state.SkipWithError("loopback echo failed");
                return;
            }
            tripSeconds += secondsSince(start);
        }
    }
    state.counters["raw_us"] = rawSeconds / count * 1e6;
    state.counters["round_trip_us"] = tripSeconds / count * 1e6;
    state.counters["ceiling"] = rawSeconds / (rawSeconds + tripSeconds);
}
BENCHMARK(BM_LoopbackCeiling)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs `work(client, i)` for i in [first, first + count) on each of 16 threads; adds the wall time
// to `seconds` and each call's latency to `latencies`.
template <typename Work>
void fromSixteenClients(int first, int count, const Work &work, double &seconds, std::vector<double> *latencies)
{
    std::vector<std::vector<double>> perClient(kClients);
    std::vector<std::thread> clients;
    const auto start = SteadyClock::now();
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            for (int i = first; i < first + count; ++i) {
                const auto begin = SteadyClock::now();
                work(c, i);
                perClient[std::size_t(c)].push_back(secondsSince(begin));
            }
        });
    for (std::thread &t : clients)
        t.join();
    seconds += secondsSince(start);
    if (latencies)
        for (const auto &some : perClient)
            latencies->insert(latencies->end(), some.begin(), some.end());
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

void BM_BookingsFromSixteenClients(benchmark::State &state)
{
    const int rounds = int(state.range(0));
    constexpr int kPerRound = 8; // bookings of each client per round
    const int total = rounds * kPerRound * kClients;
    double rawSeconds = 0;
    double serviceSeconds = 0;
    std::vector<double> latencies;
    std::vector<double> rawLatencies;
    std::atomic<int> refused = 0;
    for (auto _ : state) {
        // The floor for many clients: the same raw bookings, one at a time on one connection.
        SeededDatabase rawDatabase;
        RawBooker raw(rawDatabase.path());
        std::mutex writer;
        LocalService service;
        for (int round = 0; round < rounds; ++round) {
            const int first = round * kPerRound;
            fromSixteenClients(first, kPerRound, [&](int c, int i) {
                const std::string token = bookingToken(1'000'000LL * (c + 1) + i);
                const std::lock_guard lock(writer);
                raw.book(100, token);
            }, rawSeconds, &rawLatencies);
            fromSixteenClients(first, kPerRound, [&](int c, int i) {
                if (!service.book(1'000'000LL * (c + 1) + i))
                    ++refused;
            }, serviceSeconds, &latencies);
        }
    }
    if (refused > 0)
        state.SkipWithError("bookings refused");
    state.counters["raw_serialised_per_s"] = total / rawSeconds;
    state.counters["service_per_s"] = total / serviceSeconds;
    state.counters["ratio"] = rawSeconds / serviceSeconds;
    state.counters["p50_ms"] = percentile(latencies, 0.50) * 1000;
    state.counters["p99_ms"] = percentile(latencies, 0.99) * 1000;
    state.counters["raw_p99_ms"] = percentile(rawLatencies, 0.99) * 1000;
}
BENCHMARK(BM_BookingsFromSixteenClients)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The WAL must not grow with the number of bookings (the automatic checkpoint has to run).
void BM_WalAfterManyBookings(benchmark::State &state)
{
    const long long count = state.range(0);
    std::uintmax_t walBytes = 0;
    for (auto _ : state) {
        SeededDatabase database;
        central::StorePool pool(database.path());
        const central::BookingBlock block = *central::parseBookingBlock(transactions::bookingBlock(bookingFields(0)));
        const protocol::Timestamp now = protocol::Timestamp::now();
        for (long long i = 0; i < count; ++i) {
            int refusal = 0;
            pool.write([&](central::Store &writer) { refusal = writer.book(block, bookingToken(i), now).refusal; });
            if (refusal != 0) {
                state.SkipWithError("booking refused");
                return;
            }
        }
        walBytes = database.walBytes();
    }
    state.counters["bookings"] = double(count);
    state.counters["wal_mb"] = double(walBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WalAfterManyBookings)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// CPU of one card lookup in the service (token decoding, reads, reply) against the SQLite reads
// it needs, each with statements prepared once.
void BM_CardLookupCpu(benchmark::State &state)
{
    const int count = int(state.range(0));
    SeededDatabase database;
    double rawCpu = 0;
    double serviceCpu = 0;
    for (auto _ : state) {
        {
            sqlite3 *db = nullptr;
            sqlite3_open(database.path().c_str(), &db);
            const char *queries[] = {
                "SELECT * FROM cards WHERE card_number = ?1",
                "SELECT * FROM customers WHERE id = (SELECT customer_id FROM cards WHERE card_number = ?1)",
                "SELECT COUNT(*) FROM visits WHERE card_number = ?1 AND substr(visit_date, 1, 4) = '2026'",
            };
            std::vector<sqlite3_stmt *> statements;
            for (const char *sql : queries) {
                sqlite3_stmt *s = nullptr;
                sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
                statements.push_back(s);
            }
            const double start = threadCpuSeconds();
            for (int i = 0; i < count; ++i)
                for (sqlite3_stmt *s : statements) {
                    sqlite3_bind_int64(s, 1, kCard);
                    while (sqlite3_step(s) == SQLITE_ROW)
                        for (int column = 0; column < sqlite3_column_count(s); ++column)
                            benchmark::DoNotOptimize(sqlite3_column_text(s, column));
                    sqlite3_reset(s);
                }
            rawCpu = (threadCpuSeconds() - start) / count;
            for (sqlite3_stmt *s : statements)
                sqlite3_finalize(s);
            sqlite3_close(db);
        }
        {
            central::StorePool pool(database.path());
            const protocol::Timestamp now = protocol::Timestamp::now();
            central::ServiceConfig config;
            config.scrambler = kConstants;
            config.clock = [now] { return now; };
            const central::CentralService service(pool, config);
            const protocol::Scrambler scrambler(kConstants);
            const std::string target = "/SW2012/Card/Card4.dll/?id="
                + protocol::cardLookupToken(scrambler, now, "220200", "220200", std::to_string(kCard),
                                            protocol::kNoCardCode);
            if (service.cardLookup(target).body.find("CARDBALANCE=") == std::string::npos) {
                state.SkipWithError("lookup failed");
                return;
            }
            const double start = threadCpuSeconds();
            for (int i = 0; i < count; ++i)
                benchmark::DoNotOptimize(service.cardLookup(target));
            serviceCpu = (threadCpuSeconds() - start) / count;
        }
    }
    state.counters["raw_us"] = rawCpu * 1e6;
    state.counters["service_us"] = serviceCpu * 1e6;
    state.counters["ratio"] = serviceCpu / rawCpu;
}
BENCHMARK(BM_CardLookupCpu)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
