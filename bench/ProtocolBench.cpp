// Costs of the request building blocks and of reading a card reply.
#include "ReplyList.h"
#include "Scrambler.h"
#include "TokenForms.h"

#include <benchmark/benchmark.h>

namespace {

// All benchmarks here share one scrambler; cardReply scrambles its values with it, and the parse
// benchmark reads them back with it.
const protocol::Scrambler kScrambler({1846273u, 3141592653u, 271828u});

void BM_Scramble32(benchmark::State &state)
{
    // A 32-character input of one repeated letter.
    const std::string plain(32, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(kScrambler.Scramble(plain));
}
BENCHMARK(BM_Scramble32);

void BM_CardLookupToken(benchmark::State &state)
{
    // A fixed timestamp, so every iteration builds the token from the same inputs.
    const protocol::Timestamp now{2026, 12, 15, 9, 5, 7, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(protocol::cardLookupToken(kScrambler, now, "220100", "220100", "123", "0000000000"));
}
BENCHMARK(BM_CardLookupToken);

std::string cardReply()
{
    std::string reply;
    // Sixty lines, CARDKEY0= to CARDKEY59=, each with a scrambled value and a CRLF.
    for (int i = 0; i < 60; ++i)
        reply += "CARDKEY" + std::to_string(i) + "=" + kScrambler.Scramble("value number " + std::to_string(i))
            + "\r\n";
    return reply;
}

void BM_ParseCardReply60Lines(benchmark::State &state)
{
    const std::string reply = cardReply();
    for (auto _ : state) {
        const protocol::ReplyList list = protocol::ParseReply(reply);
        // Each iteration parses the whole reply, then reads the last of the sixty keys.
        benchmark::DoNotOptimize(list.unscrambled("cardkey59", kScrambler));
    }
}
BENCHMARK(BM_ParseCardReply60Lines);

} // namespace

BENCHMARK_MAIN();
