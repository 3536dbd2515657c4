// Load of many terminals on one service address (an HAProxy in front of stampcentral instances,
// or one instance): CLIENTS threads send bookings or card lookups with the terminal's own client
// for SECONDS and the calls per second and latencies are printed. Used by cluster_bench.sh.
//   cluster_load HOST:PORT bookings|lookups CLIENTS SECONDS
// Bookings go to the cards 300001..300020 of project 220100 (terminal SHOP00001), 1.00 each.
#include <BookingBlock.h>
#include <ServiceClient.h>
#include <TokenForms.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr protocol::ScramblerConstants kConstants{1846273u, 3141592653u, 271828u};
constexpr long long kFirstCard = 300001;
constexpr int kCards = 20;

// Builds the booking path and stamped token for 1.00 on `card`; `seen` goes in as the balance the
// terminal saw.
std::string bookingTarget(const protocol::Scrambler &scrambler, long long card, long long seen)
{
    transactions::BookingFields fields;
    fields.cardNumber = card;
    fields.balance = seen; // makes every request text unique
    fields.value = 100;
    fields.projectCode = "220100";
    fields.terminalCode = "SHOP00001";
    return "/SW2012/Transact/Transact11.dll?"
        + protocol::bookingStampedBlock(scrambler, protocol::Timestamp::now(), transactions::bookingBlock(fields));
}

std::string lookupTarget(const protocol::Scrambler &scrambler, long long card)
{
    return "/SW2012/Card/Card4.dll/?id="
        + protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), "220100", "220100", std::to_string(card),
                                    protocol::kNoCardCode);
}

// Returns the value at index floor(p × n), capped at n − 1, of a sorted copy; for example, 200
// values at p = 0.99 give index 198. An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: cluster_load HOST:PORT bookings|lookups CLIENTS SECONDS\n");
        return 2;
    }
    const std::string host = argv[1];
    // Any mode other than "bookings" runs card lookups.
    const bool bookings = std::string(argv[2]) == "bookings";
    // atoi gives 0 for text that is not a number, so both counts are raised to at least 1.
    const int clients = std::max(1, std::atoi(argv[3]));
    const double seconds = std::max(1, std::atoi(argv[4]));
    const protocol::Scrambler scrambler(kConstants);
    const long long clock = std::chrono::system_clock::now().time_since_epoch().count();
    // All threads share this counter, so each booking gets its own value. Starting from the clock
    // keeps request texts apart from those of an earlier run.
    std::atomic<long long> seen = 1'000'000'000LL + clock % 1'000'000'000LL;
    std::atomic<long long> failures = 0;
    std::mutex mutex;
    std::vector<double> latencies;
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::vector<double> mine;
            // Each client loops until SECONDS have passed since the shared start; a call already
            // sent still finishes, so the run can last a little longer, and elapsed below is taken
            // after the joins to include it.
            for (long long i = 0; std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++i) {
                // Clients start at staggered cards and step through all 20 in turn; for example,
                // client 3 at i = 18 uses 300001 + 21 % 20 = 300002.
                const long long card = kFirstCard + (c + i) % kCards;
                const Clock::time_point sent = Clock::now();
                try {
                    const std::string reply = bookings
                        ? protocol::ServicePost(protocol::serviceUrl(host, bookingTarget(scrambler, card, seen++)), {})
                        : protocol::ServiceGet(protocol::serviceUrl(host, lookupTarget(scrambler, card)));
                    // A reply without the expected marker counts as a failure, as does a thrown
                    // ServiceError; failed calls still add their latency.
                    if (reply.find(bookings ? "SUCCESS=" : "CARDBALANCE=") == std::string::npos)
                        ++failures;
                } catch (const protocol::ServiceError &) {
                    ++failures;
                }
                mine.push_back(std::chrono::duration<double>(Clock::now() - sent).count());
            }
            // Each thread collects latencies on its own and merges them once under the lock, so
            // the timed loop takes no lock.
            const std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto &thread : threads)
        thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("calls=%zu per_second=%.0f p50_ms=%.2f p99_ms=%.2f failures=%lld\n", latencies.size(),
                double(latencies.size()) / elapsed, percentile(latencies, 0.50) * 1000,
                percentile(latencies, 0.99) * 1000, failures.load());
    // The exit status is 1 when any call failed.
    return failures.load() == 0 ? 0 : 1;
}
