// A service reply read as KEY=value lines, and the lookups every caller makes on it.
#include "FuzzSupport.h"

#include <ReplyList.h>

// Runs every lookup callers make on a parsed reply, with defaults of -1 and 0, so that a crash or
// a bad read shows up; no result is compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const protocol::ReplyList reply = protocol::ParseReply(text);
    const protocol::Scrambler scrambler = fuzz::demoScrambler();

    (void)protocol::IsErrorReply(reply);
    (void)protocol::ErrorCode(reply);
    (void)reply.text();
    for (const std::string &line : reply.lines()) {
        // A line without '=' gives npos, so substr takes the whole line and the trimmed line
        // itself becomes the key.
        const std::string key = protocol::trimmed(line.substr(0, line.find('=')));
        (void)reply.contains(key);
        (void)reply.integer(key, -1);
        (void)reply.unscrambled(key, scrambler);
        (void)reply.unscrambledInteger(key, scrambler, -1);
        (void)protocol::toIntDefault(reply.value(key), 0);
    }
    return 0;
}
