// One card lookup round trip against the reference service on loopback: token, HTTP GET,
// reply parse and the balance read, as the terminal does it.
#include <RunningCentral.h>

#include <ReplyList.h>
#include <ServiceClient.h>
#include <TokenForms.h>

#include <benchmark/benchmark.h>

namespace {

void BM_CardLookupRoundTrip(benchmark::State &state)
{
    central::testing::RunningCentral central;
    const protocol::Scrambler scrambler(central::testing::RunningCentral::kConstants);
    for (auto _ : state) {
        const std::string token = protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), "220100",
                                                            "220100", "100001", protocol::kNoCardCode);
        const protocol::ReplyList reply = protocol::ParseReply(
            protocol::ServiceGet(protocol::serviceUrl(central.host(), "/SW2012/Card/Card4.dll/?id=" + token)));
        benchmark::DoNotOptimize(reply.unscrambledInteger("CARDBALANCE", scrambler, -1));
    }
}
BENCHMARK(BM_CardLookupRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
