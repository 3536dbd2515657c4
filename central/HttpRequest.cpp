#include "HttpRequest.h"

#include "IniFile.h"
#include "ReplyList.h"

#include <algorithm>
#include <charconv>

namespace central {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

HttpHead refused(int status)
{
    HttpHead head;
    head.status = HttpHead::Status::Refused;
    head.refusal = status;
    return head;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 127 && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
    });
}

bool hasToken(std::string_view list, std::string_view token)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (protocol::equalsIgnoringCase(protocol::trimmed(list.substr(0, comma)), token))
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

// Lines end with CRLF only: a CR or LF inside a line is a bare one, which a proxy in front may
// read as a line end where this parser does not (or the other way round). NUL as well.
bool hasBareLineBreakOrNul(std::string_view line)
{
    return line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The request's length: every Content-Length field, and every element of a list in one, must be
// the same decimal number (RFC 9110 8.6); nothing when there is none. A conflict is refused:
// which one counts is exactly what a proxy in front and this server could disagree on.
std::optional<std::size_t> contentLength(const HttpRequest &request, const HttpSizeLimits &limits, int &refusal)
{
    std::optional<std::size_t> length;
    for (const auto &[name, value] : request.headers) {
        if (!protocol::equalsIgnoringCase(name, "Content-Length"))
            continue;
        std::string_view list = value;
        while (true) {
            const std::size_t comma = list.find(',');
            const std::string element = protocol::trimmed(list.substr(0, comma));
            std::size_t number = 0;
            const auto [end, ec] = std::from_chars(element.data(), element.data() + element.size(), number);
            const bool digitsOnly = !element.empty() && element.find_first_not_of("0123456789") == std::string::npos;
            if (ec == std::errc::result_out_of_range && digitsOnly) {
                refusal = 413;
                return std::nullopt;
            }
            if (ec != std::errc() || end != element.data() + element.size() || !digitsOnly
                || (length && *length != number)) {
                refusal = 400;
                return std::nullopt;
            }
            length = number;
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    }
    if (length && *length > limits.body)
        refusal = 413;
    return length;
}

// Request line "METHOD SP target SP HTTP/x.y".
bool readRequestLine(std::string_view line, HttpRequest &request)
{
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    if (first == std::string_view::npos || first == last)
        return false;
    request.method = std::string(line.substr(0, first));
    request.target = std::string(line.substr(first + 1, last - first - 1));
    request.version = std::string(line.substr(last + 1));
    return isToken(request.method) && !request.target.empty() && request.target.front() == '/'
        && std::all_of(request.target.begin(), request.target.end(), [](char c) { return c > ' ' && c != 127; });
}

} // namespace

std::optional<std::string_view> HttpRequest::header(std::string_view name) const
{
    for (const auto &[key, value] : headers)
        if (protocol::equalsIgnoringCase(key, name))
            return std::string_view(value);
    return std::nullopt;
}

std::string_view HttpRequest::path() const
{
    const std::string_view target(this->target);
    return target.substr(0, target.find('?'));
}

bool HttpRequest::keepAlive() const
{
    const std::string_view connection = header("Connection").value_or("");
    if (version == "HTTP/1.0")
        return hasToken(connection, "keep-alive");
    return !hasToken(connection, "close");
}

bool HttpRequest::expectsContinue() const
{
    return version == "HTTP/1.1" && protocol::equalsIgnoringCase(header("Expect").value_or(""), "100-continue");
}

HttpHead parseHttpHead(std::string_view buffer, const HttpSizeLimits &limits)
{
    // A CR that ends the bytes so far may begin a line end: it counts against no limit yet, so that
    // a head cut there by the network is judged as the whole head will be.
    const std::size_t pendingCr = !buffer.empty() && buffer.back() == '\r' ? 1 : 0;
    const std::size_t lineEnd = buffer.find(kLineEnd);
    if (lineEnd == std::string_view::npos)
        return buffer.size() - pendingCr > limits.requestLine ? refused(414) : HttpHead{};
    if (lineEnd > limits.requestLine)
        return refused(414);

    HttpHead head;
    if (hasBareLineBreakOrNul(buffer.substr(0, lineEnd)) || !readRequestLine(buffer.substr(0, lineEnd), head.request))
        return refused(400);
    if (head.request.version != "HTTP/1.1" && head.request.version != "HTTP/1.0")
        return refused(head.request.version.rfind("HTTP/", 0) == 0 ? 505 : 400);

    std::size_t at = lineEnd + kLineEnd.size();
    const std::size_t headersStart = at;
    while (true) {
        const std::size_t end = buffer.find(kLineEnd, at);
        if (end == std::string_view::npos) {
            // Not ended yet: refuse as soon as what has come already breaks a limit. With every
            // allowed header line there, the rest may still be the blank line that ends the head.
            const std::size_t unended = buffer.size() - pendingCr;
            if (unended - headersStart > limits.headerBytes
                || (head.request.headers.size() >= limits.headerLines && unended > at))
                return refused(431);
            return HttpHead{};
        }
        if (end - headersStart > limits.headerBytes)
            return refused(431);
        const std::string_view line = buffer.substr(at, end - at);
        at = end + kLineEnd.size();
        if (line.empty())
            break;
        if (head.request.headers.size() >= limits.headerLines)
            return refused(431);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)) || hasBareLineBreakOrNul(line))
            return refused(400);
        head.request.headers.emplace_back(std::string(line.substr(0, colon)),
                                          protocol::trimmed(line.substr(colon + 1)));
    }

    // HTTP/1.1 names its host, once (RFC 9112 3.2); HTTP/1.0 may leave it out.
    const auto hosts = std::count_if(head.request.headers.begin(), head.request.headers.end(),
                                     [](const auto &h) { return protocol::equalsIgnoringCase(h.first, "Host"); });
    if (hosts > 1 || (hosts == 0 && head.request.version == "HTTP/1.1"))
        return refused(400);
    // Bodies come with their length; a chunked body has none to check against the limit first.
    if (head.request.header("Transfer-Encoding"))
        return refused(411);
    int refusal = 0;
    const auto length = contentLength(head.request, limits, refusal);
    if (refusal != 0)
        return refused(refusal);
    head.bodyLength = length.value_or(0);
    head.headLength = at;
    head.status = HttpHead::Status::Complete;
    return head;
}

std::string httpResponse(int status, std::string_view body, bool keepAlive)
{
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    out += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!keepAlive)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}

} // namespace central
