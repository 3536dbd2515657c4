// Bytes arriving on a messenger connection, read as the messager reads them: the first byte sets
// how many bytes each read brings (a socket hands data over in any pieces), the rest is the stream.
#include "FuzzSupport.h"

#include <CodePage.h>
#include <Commands.h>
#include <MessageWire.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = data[0] + 1u;
    const std::string_view stream = fuzz::textOf(data + 1, size - 1);

    messenger::MessageReader reader;
    std::string reencoded;
    bool refused = false;
    for (std::size_t at = 0; at < stream.size() && !refused; at += chunk) {
        const auto result = reader.feed(stream.substr(at, chunk));
        for (const auto &message : result.messages) {
            fuzz::require(message.size() <= messenger::kMaxMessageBytes, "no message above the limit");
            reencoded += messenger::encodeMessage(message);
            (void)messenger::commandOf(message);
            (void)terminal::fromWire(message);
        }
        refused = !result.refusal.empty();
    }
    fuzz::require(refused == reader.refused(), "a refusal is kept");
    // What was read is exactly the start of the stream: encoding inverts reading.
    fuzz::require(stream.substr(0, reencoded.size()) == reencoded, "messages re-encode to the bytes they came from");
    const std::string atEnd = reader.finish();
    fuzz::require(refused || atEnd.empty() == (reencoded.size() == stream.size()),
                  "the end is clean exactly when no message was cut short");
    return 0;
}
