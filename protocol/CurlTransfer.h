#pragma once

// One HTTP exchange on a fresh libcurl handle, shared by the service calls and the
// connectivity test. Internal to protocol_client.

#include "ServiceClient.h"

#include <string>
#include <string_view>
#include <vector>

namespace protocol::detail {

// Connection events of one transfer, for the connectivity log.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void connecting(std::string_view address) = 0;
    virtual void connected() = 0;
    virtual void disconnected() = 0;
    // The header block of one response is complete; requestUrl is the URL it answers.
    virtual void responseHeaders(long status, const std::vector<std::string> &headers, std::string_view requestUrl) = 0;
};

struct TransferRequest {
    std::string url;
    bool post = false;
    std::string body;
};

struct TransferOutcome {
    int curlCode = 0;       // CURLcode
    bool sent = false;      // some of the request reached the socket, or some reply came back
    bool tooLarge = false;  // the reply passed the size limit
    bool headersCut = false; // the connection ended inside the header block of the reply
    long status = 0;        // status of the last response, 0 when none
    long tunnelStatus = 0;  // status of a proxy's answer to CONNECT, 0 when none
    std::string statusLine; // e.g. "HTTP/1.1 500 Internal Server Error"
    std::vector<std::string> headers; // header lines of the last response, without line ends
    std::string body;
    std::string errorText;
};

TransferOutcome performTransfer(const TransferRequest &request, const ClientOptions &options,
                                TransferObserver *observer = nullptr);

// The body of a successful exchange; otherwise throws the ServiceError the outcome stands for.
std::string bodyOrThrow(TransferOutcome &&outcome);

// Host part of a URL, relative references resolved against base; empty when it cannot be parsed.
std::string hostOfUrl(std::string_view url, std::string_view base = {});

} // namespace protocol::detail
