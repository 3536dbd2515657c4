// The service's own reading of a request head, as its connections feed it: the bytes that have
// come so far, under the service's limits and under small ones that every input can reach.
// A head that is complete or refused stays so whatever follows, a head still incomplete holds no
// more than the limits allow, and a complete one is what the server hands to its handlers.
#include "FuzzSupport.h"

#include <HttpRequest.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::array kRefusals{400, 411, 413, 414, 431, 505};

bool sameOutcome(const central::HttpHead &a, const central::HttpHead &b)
{
    return a.status == b.status && a.refusal == b.refusal && a.headLength == b.headLength
        && a.bodyLength == b.bodyLength && a.request.target == b.request.target
        && a.request.headers == b.request.headers;
}

void checkHead(const central::HttpHead &head, std::string_view buffer, const central::HttpSizeLimits &limits)
{
    using Status = central::HttpHead::Status;
    switch (head.status) {
    case Status::Incomplete:
        fuzz::require(buffer.size() <= limits.requestLine + 2 + limits.headerBytes,
                      "an incomplete head holds no more than the limits");
        return;
    case Status::Refused:
        fuzz::require(std::find(kRefusals.begin(), kRefusals.end(), head.refusal) != kRefusals.end(),
                      "a refusal is one of the service's statuses");
        (void)central::httpResponse(head.refusal, "refused", false);
        return;
    case Status::Complete:
        break;
    }
    const central::HttpRequest &request = head.request;
    fuzz::require(head.headLength >= 4 && head.headLength <= buffer.size()
                      && buffer.substr(head.headLength - 4, 4) == "\r\n\r\n",
                  "a complete head ends with its blank line inside the buffer");
    fuzz::require(request.version == "HTTP/1.1" || request.version == "HTTP/1.0", "only HTTP/1.x is taken");
    fuzz::require(!request.target.empty() && request.target.front() == '/', "the target is a path");
    fuzz::require(request.headers.size() <= limits.headerLines, "no more header lines than allowed");
    fuzz::require(head.bodyLength <= limits.body, "no body beyond the limit");
    fuzz::require(!request.header("Transfer-Encoding"), "a chunked body is refused");
    fuzz::require(request.path().size() <= request.target.size() && request.path().find('?') == std::string_view::npos,
                  "the path is the target up to its query");
    (void)request.keepAlive();
    (void)request.expectsContinue();
    (void)request.header("Content-Length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view buffer = fuzz::textOf(data, size);
    static const central::HttpSizeLimits kService;
    static const central::HttpSizeLimits kSmall{64, 128, 4, 1000};
    for (const central::HttpSizeLimits *limits : {&kService, &kSmall}) {
        const central::HttpHead whole = central::parseHttpHead(buffer, *limits);
        checkHead(whole, buffer, *limits);
        // The connection may have received only part of it so far.
        for (const std::size_t cut : {size / 2, size > 0 ? size - 1 : 0}) {
            const central::HttpHead part = central::parseHttpHead(buffer.substr(0, cut), *limits);
            checkHead(part, buffer.substr(0, cut), *limits);
            fuzz::require(part.status == central::HttpHead::Status::Incomplete || sameOutcome(part, whole),
                          "what was decided on part of the bytes holds for all of them");
        }
    }
    return 0;
}
