// Several stampcentral programs on one PostgreSQL database, behind the repository's HAProxy
// configuration, with the terminal's own client; and what the program does when its database is
// not there. Each test starts its own PostgreSQL server.
#include "CentralTestSupport.h"
#include "PostgresServer.h"
#include "StampcentralProgram.h"

#include "CardTransfer.h"
#include "ServiceClient.h"
#include "TokenForms.h"
#include "VoucherReplies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>

using namespace central;
using namespace central::testing;

namespace {

// One scrambler shared read-only by all client threads, to seal merge blocks, stamp booking blocks
// and build transfer headers and redemption paths.
const protocol::Scrambler scrambler(kConstants);
// The terminal's paths.
constexpr const char *kTransactPath = "/SW2012/Transact/Transact11.dll?";
constexpr const char *kMergePath = "/SW2012/MergeBalances/MergeBalances.dll/?id=";
constexpr const char *kHaproxy = "/usr/sbin/haproxy";

// Tests skip rather than fail when PostgreSQL or the HAProxy binary at its fixed path is missing.
bool clusterToolsPresent()
{
    return PostgresServer::available() && std::filesystem::exists(kHaproxy);
}

std::string hostOf(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

int freePort()
{
    return PostgresServer::freePort();
}

// A call's outcome as the terminal sees it: the reply, or none (unknown: it may have been done).
struct Answer {
    std::optional<std::string> body;
    long status = 0;
};

// Any ServiceError becomes an answer with no body and the HTTP status it carries. A reply is
// trimmed and reported as 200, so a missing body always means the outcome is unknown.
Answer call(const std::string &url, bool post, const std::vector<std::string> &headers = {})
{
    protocol::ClientOptions options;
    options.extraHeaders = headers;
    try {
        return {protocol::trimmed(post ? protocol::ServicePost(url, {}, options) : protocol::ServiceGet(url, options)),
                200};
    } catch (const protocol::ServiceError &error) {
        return {std::nullopt, error.httpStatus()};
    }
}

// `seen` (the balance the terminal saw) tells requests of the same second apart.
std::string bookingTarget(long long card, bool add, long long value, long long seen = 0)
{
    BlockSpec fields;
    fields.cardNumber = std::to_string(card);
    fields.add = add;
    fields.value = value;
    fields.balance = seen;
    // The block carries the current time, so the same fields sent in another second give a
    // different target; the target string itself is later the ledger key.
    return std::string(kTransactPath)
        + protocol::bookingStampedBlock(scrambler, protocol::Timestamp::now(), blockText(fields));
}

// Parses the number after ";BOOKED=", which is eight characters long: a reply "...;BOOKED=12;..."
// gives 12, since stoll stops at the semicolon. A reply without it, such as a refusal, gives -1.
long long bookedOf(const std::string &reply)
{
    const std::size_t at = reply.find(";BOOKED=");
    return at == std::string::npos ? -1 : std::stoll(reply.substr(at + 8));
}

// HAProxy with the repository's configuration, the addresses in its environment, and a stats
// socket of the test's own to see which instances it counts as up.
class Haproxy {
public:
    // Writes a second config file that only adds the stats socket at admin level, then starts
    // HAProxy with both files. The argv and envp pointers point into args and env, which stay
    // alive until posix_spawn returns.
    Haproxy(const std::string &folder, int port, const std::vector<int> &instances) : m_socket(folder + "/haproxy.sock")
    {
        const std::string extra = folder + "/stats.cfg";
        std::ofstream(extra) << "global\n    stats socket " << m_socket << " level admin\n";
        std::vector<std::string> env;
        // The child gets the whole test environment plus the listen address and one numbered
        // variable per instance, in the order the ports were given.
        for (char **e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back("STAMPCENTRAL_LISTEN=" + hostOf(port));
        for (std::size_t i = 0; i < instances.size(); ++i)
            env.push_back("STAMPCENTRAL_" + std::to_string(i + 1) + "=" + hostOf(instances[i]));
        // -db keeps HAProxy in the foreground, so m_pid is the process the destructor kills.
        std::vector<std::string> args{kHaproxy, "-db", "-f", STAMPCENTRAL_HAPROXY_CONFIG, "-f", extra};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The open must come before the dup2, so that stderr is pointed at haproxy.log rather than
        // at the test's own output.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder + "/haproxy.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // On failure m_pid stays -1, so the destructor does nothing and serversUp finds no socket;
        // SetUp's wait then runs out.
        if (posix_spawn(&m_pid, kHaproxy, &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // SIGKILL followed by waitpid, so no HAProxy outlives the test and no zombie is left.
    ~Haproxy()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // The servers HAProxy counts as up ("central1".."central4"), from its stats socket.
    std::set<std::string> serversUp() const
    {
        // If connect fails, for instance before HAProxy has made the socket, text stays empty and
        // the set is empty, which waitFor treats as not ready.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socket.c_str());
        std::string text;
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            const std::string command = "show stat\n";
            ::send(fd, command.data(), command.size(), MSG_NOSIGNAL);
            char chunk[4096];
            ssize_t n = 0;
            // Reads until HAProxy closes the connection after answering the one command.
            while ((n = ::recv(fd, chunk, sizeof chunk, 0)) > 0)
                text.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(fd);
        std::set<std::string> up;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            std::string cell;
            // Splits each CSV line on commas; HAProxy's header line starts with "#", so it never
            // matches the proxy name.
            while (std::getline(cells, cell, ','))
                fields.push_back(cell);
            // pxname, svname, ..., status is the 18th column.
            if (fields.size() > 17 && fields[0] == "stampcentral" && fields[1].rfind("central", 0) == 0
                && fields[17].rfind("UP", 0) == 0)
                up.insert(fields[1]);
        }
        return up;
    }

private:
    std::string m_socket;
    pid_t m_pid = -1;
};

// Waits, as a guard and not a timing, until `ready` holds.
template <typename Ready>
bool waitFor(Ready ready, int guardMs = 30000)
{
    // Polls every 50 ms and returns at the first true result. One last check follows the guard, so
    // the default gives up after about 30 s.
    for (int waited = 0; waited < guardMs; waited += 50) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// The cards of the run, besides the demo data: 20 cards every client books on, the cards merged
// into them, the cards transferred to new ones, one voucher per client on the 20 cards.
constexpr int kClients = 16;
constexpr int kCards = 20;
constexpr long long kCard = 300001;       // .. 300020, a customer each, 1000 points
constexpr long long kMergeSource = 360001; // .. one per client, no customer, 500 points
constexpr long long kTransferSource = 370001; // .. one per client, a customer, 300 points
constexpr long long kTransferTarget = 380001; // .. new cards
constexpr long long kVoucher = 7001;      // .. 40 points each, on card kCard + client % 20
// The seeded balances, used again to compute the expected balances at the end.
constexpr long long kStart = 1000, kMerged = 500, kTransferred = 300, kVoucherPoints = 40;

// Client c's merge target and voucher card. With 16 clients and 20 cards the modulo never wraps,
// so client 5 gets 300006.
long long cardOf(int client)
{
    return kCard + client % kCards;
}

// Builds the schema and demo data, then adds the run's cards in one store transaction. These are
// the 20 shared cards, each with a customer. Each client also gets a merge source without a
// customer, a transfer source with one, an empty transfer target, and a voucher of kVoucherPoints
// bound to cardOf(c).
void seedCluster(const std::string &target)
{
    Store store(target);
    store.createSchema();
    seedDemoData(store, protocol::Timestamp::now());
    store.transact([&] {
        const auto addCard = [&](long long number, long long balance, bool holder) {
            CardRecord card;
            card.cardNumber = number;
            card.projectCode = "220100";
            card.organizationId = 1;
            card.balance = balance;
            if (holder) {
                CustomerRecord customer;
                customer.name = "Klant " + std::to_string(number);
                customer.projectCode = "220100";
                card.customerId = store.addCustomer(customer);
            }
            store.addCard(card);
        };
        for (int i = 0; i < kCards; ++i)
            addCard(kCard + i, kStart, true);
        for (int c = 0; c < kClients; ++c) {
            addCard(kMergeSource + c, kMerged, false);
            addCard(kTransferSource + c, kTransferred, true);
            addCard(kTransferTarget + c, 0, false);
            store.addVoucher({kVoucher + c, "220100", "CLUSTER" + std::to_string(c), "<p>40</p>", kVoucherPoints,
                              cardOf(c), -1, ""});
        }
    });
}

// What the clients were told, to compare with the database at the end.
struct Ledger {
    std::mutex mutex;
    // Keyed by target, so a call acknowledged again after a resend is counted once: emplace keeps
    // the first entry.
    std::map<std::string, std::pair<long long, long long>> bookings; // acknowledged target -> card, signed value
    std::set<int> merged, transferred, redeemed;                      // clients whose call was done
    // Unknown outcomes of calls started after the dead instance was taken out; the test expects
    // none.
    int failuresAfterDown = 0;

    void booked(const std::string &target, long long card, long long signedValue)
    {
        const std::lock_guard lock(mutex);
        bookings.emplace(target, std::make_pair(card, signedValue));
    }
};

class ClusterTest : public ::testing::Test {
protected:
    // Each instance listens on port 0 and reports the port it got. HAProxy then gets its own free
    // port, and the test waits until its stats show all four servers up.
    void SetUp() override
    {
        if (!clusterToolsPresent())
            GTEST_SKIP() << "needs PostgreSQL and HAProxy (Debian's postgresql and haproxy packages)";
        m_server = std::make_unique<PostgresServer>();
        m_database = m_server->createDatabase();
        seedCluster(m_database);
        writeDeployment(m_dir.file("Deployment.ini"));
        for (int i = 0; i < 4; ++i) {
            m_instances.push_back(std::make_unique<Program>(std::vector<std::string>{
                "--listen", "127.0.0.1:0", "--db", m_database, "--deployment", m_dir.file("Deployment.ini")}));
            m_ports.push_back(m_instances.back()->listeningPort());
            // An ASSERT in SetUp stops the test before its body runs.
            ASSERT_GT(m_ports.back(), 0) << "instance " << i << " did not start";
        }
        m_port = freePort();
        m_haproxy = std::make_unique<Haproxy>(m_dir.path().string(), m_port, m_ports);
        ASSERT_TRUE(waitFor([&] { return m_haproxy->serversUp().size() == 4; })) << "HAProxy did not take all four";
    }

    // A port of 0 means going through HAProxy; any other port talks to one instance directly.
    std::string url(const std::string &target, int port = 0) const
    {
        return protocol::serviceUrl(hostOf(port ? port : m_port), target);
    }

    // One client's mix: bookings on the 20 cards, one merge into one of them, one transfer, one
    // voucher; calls whose outcome is unknown are kept to be sent again.
    void client(int c, Ledger &ledger, std::atomic<int> &progress, const std::atomic<bool> &down,
                std::vector<std::function<void()>> &unknown, std::mutex &unknownMutex)
    {
        // Seeded with the client number, so each client's sequence of cards and values is the same
        // on every run.
        std::mt19937 random(static_cast<unsigned>(c));
        constexpr int kCalls = 30;
        for (int i = 0; i < kCalls; ++i) {
            // Read before the call, so a call already in flight when the instance died does not
            // count as after the outage.
            const bool afterDown = down.load();
            std::function<bool()> attempt; // true when the outcome is known
            // Calls 7, 14 and 21 are the client's one merge, transfer and redemption; the other 27
            // are bookings.
            if (i == 7) {
                // The sealed block is the project code followed by the source and target card
                // numbers run together.
                const std::string cards = std::to_string(kMergeSource + c) + std::to_string(cardOf(c));
                const std::string target = kMergePath + protocol::sealedBlock(scrambler, "220100" + cards);
                attempt = [this, c, target, &ledger] {
                    const Answer a = call(url(target), true);
                    if (!a.body)
                        return false;
                    if (a.body->rfind("SUCCESS=", 0) == 0) {
                        const std::lock_guard lock(ledger.mutex);
                        ledger.merged.insert(c);
                    }
                    return true;
                };
            } else if (i == 14) {
                transactions::cards::TransferRequest request{std::to_string(kTransferSource + c),
                                                             std::to_string(kTransferTarget + c), "220100",
                                                             "SHOP00001", "1", "Demo", std::nullopt};
                const std::vector<std::string> headers = transactions::cards::transferHeaders(request, scrambler);
                attempt = [this, c, headers, &ledger] {
                    // The transfer travels in headers on a GET; only the body "ok" counts as done.
                    const Answer a = call(url(std::string(transactions::cards::kChipTransferPath)), false, headers);
                    if (!a.body)
                        return false;
                    if (*a.body == "ok") {
                        const std::lock_guard lock(ledger.mutex);
                        ledger.transferred.insert(c);
                    }
                    return true;
                };
            } else if (i == 21) {
                const std::string target =
                    transactions::cards::redemptionPath(scrambler, "220100", kVoucher + c, "SHOP00001");
                attempt = [this, c, target, &ledger] {
                    const Answer a = call(url(target), false);
                    if (!a.body)
                        return false;
                    // Each voucher is this client's alone: "used before" means this client's call.
                    if (a.body->rfind("message;3;", 0) == 0 || a.body->rfind("message;1;", 0) == 0) {
                        const std::lock_guard lock(ledger.mutex);
                        ledger.redeemed.insert(c);
                    }
                    return true;
                };
            } else {
                // About two thirds of the bookings add 100 to 900 in steps of 100; the rest
                // subtract 1 to 20.
                const long long card = kCard + static_cast<long long>(random() % kCards);
                const bool add = random() % 3 != 0;
                const long long value = add ? 100 * (1 + random() % 9) : 1 + random() % 20;
                // seen = 1000*c + i keeps every target unique across clients and calls, for
                // example 3004 for client 3's call 4, so no two bookings share a ledger key.
                const std::string target = bookingTarget(card, add, value, 1000 * c + i);
                if (i == 3) {
                    // The same request to two instances at once: booked once, both told the same.
                    auto second = std::async(std::launch::async, [&] { return call(url(target, m_ports[2]), true); });
                    const Answer first = call(url(target, m_ports[3]), true);
                    const Answer other = second.get();
                    EXPECT_TRUE(first.body && other.body);
                    EXPECT_EQ(first.body, other.body);
                }
                attempt = [this, card, add, target, &ledger] {
                    const Answer a = call(url(target), true);
                    if (!a.body)
                        return false;
                    const long long booked = bookedOf(*a.body);
                    if (booked >= 0)
                        ledger.booked(target, card, add ? booked : -booked);
                    return true;
                };
            }
            // A failed attempt is kept, with its closure copied, and retried after all threads
            // end, up to 20 more times, 100 ms apart.
            if (!attempt()) {
                const std::lock_guard lock(unknownMutex);
                unknown.emplace_back([attempt] {
                    for (int tries = 0; tries < 20 && !attempt(); ++tries)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                });
                if (afterDown) {
                    const std::lock_guard ledgerLock(ledger.mutex);
                    ++ledger.failuresAfterDown;
                }
            }
            // Counted whatever the outcome, so the main thread can tell when half the calls have
            // been made.
            ++progress;
        }
    }

    TempDir m_dir;
    std::unique_ptr<PostgresServer> m_server;
    std::string m_database;
    std::vector<std::unique_ptr<Program>> m_instances;
    std::vector<int> m_ports;
    int m_port = 0;
    std::unique_ptr<Haproxy> m_haproxy;
};

TEST_F(ClusterTest, fourInstancesBookEveryAcknowledgedCallOnceEvenWhenOneDies)
{
    Ledger ledger;
    std::atomic<int> progress = 0;
    std::atomic<bool> down = false;
    std::mutex unknownMutex;
    std::vector<std::function<void()>> unknown;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] { client(c, ledger, progress, down, unknown, unknownMutex); });

    // Halfway through, one instance dies (no clean stop); HAProxy takes it out.
    ASSERT_TRUE(waitFor([&] { return progress.load() >= kClients * 15; }, 120000));
    // Killed once 240 of the 480 calls are made. Instance index 1 is the second address handed to
    // HAProxy, which the next line expects to be reported as central2.
    m_instances[1]->finish(SIGKILL);
    EXPECT_TRUE(waitFor([&] { return !m_haproxy->serversUp().count("central2"); }));
    // Set only once HAProxy no longer counts the instance, so any later unknown outcome means
    // routing around it did not work.
    down = true;
    for (auto &thread : clients)
        thread.join();
    EXPECT_EQ(ledger.failuresAfterDown, 0) << "a call failed after HAProxy took the dead instance out";

    // Calls whose answer was lost are sent again: the service answers them from what it did.
    for (const auto &resend : unknown)
        resend();
    // Recorded in the test report, not checked.
    RecordProperty("unknown_outcomes", static_cast<int>(unknown.size()));
    RecordProperty("acknowledged_bookings", static_cast<int>(ledger.bookings.size()));

    // Expected balances start from the seed. Each acknowledged booking, merged amount and redeemed
    // voucher is added to its card. Merge and transfer sources drop to 0 only if that client's
    // call was done.
    std::map<long long, long long> expected;
    for (int i = 0; i < kCards; ++i)
        expected[kCard + i] = kStart;
    for (const auto &[target, booking] : ledger.bookings)
        expected[booking.first] += booking.second;
    for (int c = 0; c < kClients; ++c) {
        const bool merged = ledger.merged.count(c) > 0;
        const bool transferred = ledger.transferred.count(c) > 0;
        expected[cardOf(c)] += (merged ? kMerged : 0) + (ledger.redeemed.count(c) ? kVoucherPoints : 0);
        expected[kMergeSource + c] = merged ? 0 : kMerged;
        expected[kTransferSource + c] = transferred ? 0 : kTransferred;
        expected[kTransferTarget + c] = transferred ? kTransferred : 0;
    }
    // Every merge, transfer and redemption must be done by now, resends included.
    EXPECT_EQ(ledger.merged.size(), static_cast<std::size_t>(kClients));
    EXPECT_EQ(ledger.transferred.size(), static_cast<std::size_t>(kClients));
    EXPECT_EQ(ledger.redeemed.size(), static_cast<std::size_t>(kClients));

    Store store(m_database);
    // Counts history rows on the 20 shared cards only. Equality with the acknowledged bookings
    // shows that the doubled call and the resends left no extra row.
    std::size_t rows = 0;
    for (const auto &[number, balance] : expected) {
        EXPECT_EQ(store.card(number)->balance, balance) << "card " << number;
        if (number >= kCard && number < kCard + kCards)
            rows += store.transactions(number).size();
    }
    EXPECT_EQ(rows, ledger.bookings.size()) << "every acknowledged booking is in the history once";
}

// --copy-to moves a SQLite store into an empty PostgreSQL database, and refuses one in use.
TEST(PostgresCopy, theProgramCopiesASqliteStoreIntoAnEmptyDatabaseOnly)
{
    if (!PostgresServer::available())
        GTEST_SKIP() << "needs PostgreSQL (Debian's postgresql package)";
    TempDir dir;
    {
        // Scoped so the store is closed before the program opens the same file.
        Store store(dir.file("old.db"));
        store.createSchema();
        seedDemoData(store, protocol::Timestamp::now());
    }
    PostgresServer server;
    const std::string target = server.createDatabase();
    // Collects output lines until an empty one, then returns the exit code from finish.
    const auto copy = [&](std::string &output) {
        Program program({"--db", dir.file("old.db"), "--copy-to", target});
        for (std::string line; !(line = program.readLine()).empty();)
            output += line + "\n";
        return program.finish(0);
    };
    std::string first;
    // The first copy into the empty database must succeed and report counts, and card 100001 must
    // have the same balance on both sides.
    EXPECT_EQ(copy(first), 0) << first;
    EXPECT_NE(first.find("cards: "), std::string::npos) << first;
    EXPECT_EQ(Store(target).card(100001)->balance, Store(dir.file("old.db")).card(100001)->balance);
    std::string again;
    // A second copy into the now filled database must end with exit code 1.
    EXPECT_EQ(copy(again), 1);
    EXPECT_NE(again.find("holds a store already"), std::string::npos) << again;
}

// A database that is not there: the start ends with a clear message (no password) and exit
// code 1; one that goes away while serving is answered with 503, and the service comes back by
// itself when the database does.
TEST(PostgresAvailability, anUnreachableDatabaseStopsTheStartAndALostOneIsAnswered503)
{
    if (!PostgresServer::available())
        GTEST_SKIP() << "needs PostgreSQL (Debian's postgresql package)";
    TempDir dir;
    writeDeployment(dir.file("Deployment.ini"));
    {
        // A free port with no server behind it, so the connection fails; the password is present
        // only to check that the message leaves it out.
        const std::string nowhere =
            "host=127.0.0.1 port=" + std::to_string(freePort()) + " dbname=none user=central password=hunter2";
        Program program({"--listen", "127.0.0.1:0", "--deployment", dir.file("Deployment.ini"), "--db", nowhere});
        std::string output;
        for (std::string line; !(line = program.readLine()).empty();)
            output += line + "\n";
        EXPECT_EQ(program.finish(0), 1);
        EXPECT_NE(output.find("cannot connect to the PostgreSQL database"), std::string::npos) << output;
        EXPECT_EQ(output.find("hunter2"), std::string::npos) << output;
    }

    PostgresServer server;
    const std::string database = server.createDatabase();
    seedCluster(database);
    {
        // --migrate-only brings a database up to date (with the demo data when asked) and ends.
        Program migrate({"--db", server.createDatabase(), "--seed", "--migrate-only", "--deployment",
                         dir.file("Deployment.ini")});
        EXPECT_EQ(migrate.finish(0), 0);
    }
    Program program({"--listen", "127.0.0.1:0", "--db", database, "--deployment", dir.file("Deployment.ini")});
    const int port = program.listeningPort();
    ASSERT_GT(port, 0);
    const auto at = [&](const std::string &target) { return protocol::serviceUrl(hostOf(port), target); };
    EXPECT_EQ(call(at("/health"), false).body, "ok");
    // A purchase of 500 on card 300001 books 5 under this project's rules.
    EXPECT_EQ(bookedOf(*call(at(bookingTarget(kCard, true, 500)), true).body), 5);

    // With the database stopped, a booking of 700 gets no body and status 503, and health reports
    // 503 as well.
    server.stop();
    const Answer lost = call(at(bookingTarget(kCard, true, 700)), true);
    EXPECT_FALSE(lost.body);
    EXPECT_EQ(lost.status, 503) << "the terminal shows a booking answered 503 as one whose outcome is unknown";
    EXPECT_EQ(call(at("/health"), false).status, 503);

    server.start();
    // The program is not restarted: it must reconnect on its own once health answers ok again.
    ASSERT_TRUE(waitFor([&] { return call(at("/health"), false).body == std::optional<std::string>("ok"); }));
    EXPECT_EQ(bookedOf(*call(at(bookingTarget(kCard, true, 900)), true).body), 9);
    // 1000 + 5 + 9: the booking of 700 made during the outage left the balance unchanged.
    EXPECT_EQ(Store(database).card(kCard)->balance, kStart + 5 + 9);
    // A clean stop on SIGTERM exits with code 0.
    EXPECT_EQ(program.finish(SIGTERM), 0);
}

} // namespace
