/*
 * Frames each message as a four-byte big-endian length followed by its bytes, and reads such
 * frames back from a stream that arrives in pieces. MessageReader keeps a partial frame between
 * feed calls, and refuses for good once a length exceeds its limit. finish reports a frame cut off
 * by the end of the connection.
 */
#include "MessageWire.h"

#include <algorithm>

namespace messenger {

std::string encodeMessage(std::string_view text)
{
    // Text longer than kMaxMessageBytes is cut. For example, "hi" becomes 00 00 00 02 'h' 'i'.
    text = text.substr(0, std::min(text.size(), kMaxMessageBytes));
    const auto size = static_cast<std::uint32_t>(text.size());
    std::string bytes;
    bytes.reserve(kLengthPrefixBytes + text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((size >> shift) & 0xFF));
    bytes.append(text);
    return bytes;
}

MessageReader::MessageReader(std::size_t maxMessageBytes)
    : m_maxMessageBytes(maxMessageBytes)
{
}

MessageReader::Result MessageReader::feed(std::string_view bytes)
{
    Result result;
    if (refused())
        return result;
    m_pending.append(bytes);
    std::size_t at = 0;
    while (m_pending.size() - at >= kLengthPrefixBytes) {
        std::uint32_t size = 0;
        for (std::size_t i = 0; i < kLengthPrefixBytes; ++i)
            size = (size << 8) | static_cast<unsigned char>(m_pending[at + i]);
        // The refusal clears the buffer; every later feed returns nothing.
        if (size > m_maxMessageBytes) {
            m_refusal = "message of " + std::to_string(size) + " bytes is above the limit of "
                + std::to_string(m_maxMessageBytes);
            m_pending.clear();
            result.refusal = m_refusal;
            return result;
        }
        // A frame still incomplete waits for the next feed.
        if (m_pending.size() - at - kLengthPrefixBytes < size)
            break;
        result.messages.emplace_back(m_pending, at + kLengthPrefixBytes, size);
        at += kLengthPrefixBytes + size;
    }
    // The consumed frames are erased in one step after the loop.
    m_pending.erase(0, at);
    return result;
}

std::string MessageReader::finish()
{
    // Returns an empty string after a clean end.
    if (!refused() && !m_pending.empty())
        m_refusal = "connection ended inside a message (" + std::to_string(m_pending.size()) + " bytes left)";
    m_pending.clear();
    return m_refusal;
}

} // namespace messenger
