#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace messenger {

// One message on the local socket: the text's byte count as four bytes, most significant first,
// then the single-byte text itself (no terminating zero). An empty text is a valid message.
inline constexpr std::size_t kLengthPrefixBytes = 4;
// Commands and decoded codes are short; a larger announced length is refused, so a peer cannot
// make the other side hold an unbounded buffer.
inline constexpr std::size_t kMaxMessageBytes = 8192;

// The bytes of one message; a text above kMaxMessageBytes is cut to that size.
std::string encodeMessage(std::string_view text);

// Collects the bytes of one connection and hands back the complete messages. After a refusal the
// stream cannot be followed any more: the reader stays refused and the connection is dropped.
class MessageReader
{
public:
    struct Result {
        std::vector<std::string> messages; // complete texts, in order of arrival
        std::string refusal;               // why the stream was refused; empty while it is sound
    };

    explicit MessageReader(std::size_t maxMessageBytes = kMaxMessageBytes);

    Result feed(std::string_view bytes);
    // The connection ended: a message cut short is refused.
    std::string finish();
    bool refused() const { return !m_refusal.empty(); }

private:
    std::size_t m_maxMessageBytes;
    std::string m_pending;
    std::string m_refusal;
};

} // namespace messenger
