#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace central {

// Sizes an HTTP request may have. The terminal's longest request target is a booking token of
// 600 characters and its largest body the settings lines (64 KiB), so these leave ample room
// and refuse the rest before it takes memory.
struct HttpSizeLimits {
    std::size_t requestLine = 8 * 1024;   // 414 beyond
    std::size_t headerBytes = 16 * 1024;  // all header lines together; 431 beyond
    std::size_t headerLines = 64;         // 431 beyond
    std::size_t body = 256 * 1024;        // 413 beyond
};

// A handler's answer: an HTTP status and a plain-text body.
struct Reply {
    int status = 200;
    std::string body;
};

struct HttpRequest {
    std::string method;
    std::string target; // as sent: path and query
    std::string version; // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers; // names as sent, values trimmed
    std::string body;

    // The first header of that name (case ignored).
    std::optional<std::string_view> header(std::string_view name) const;
    std::string_view path() const; // the target up to its '?'
    // HTTP/1.1 keeps the connection unless asked to close; HTTP/1.0 only when asked to keep it.
    bool keepAlive() const;
    bool expectsContinue() const;
};

// What the head of a request (request line and header lines) says, read from the start of a
// connection's buffer.
struct HttpHead {
    enum class Status { Incomplete, Complete, Refused };
    Status status = Status::Incomplete;
    int refusal = 0;            // HTTP status when refused: 400, 411, 413, 414, 431, 505
    HttpRequest request;        // without its body
    std::size_t headLength = 0; // bytes of the head including its blank line
    std::size_t bodyLength = 0; // from Content-Length
};

// Pure: reads the head at the start of `buffer`. Incomplete while the head has not ended and is
// still within the limits; a head that breaks a limit is refused as soon as that is certain.
HttpHead parseHttpHead(std::string_view buffer, const HttpSizeLimits &limits);

// A whole response: status line, plain-text content type, length, and "Connection: close"
// when the connection ends after it.
std::string httpResponse(int status, std::string_view body, bool keepAlive);

} // namespace central
