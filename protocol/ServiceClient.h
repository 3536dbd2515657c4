#pragma once

#include "FormEncoding.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

struct DeploymentConfig;

// How the client answers a proxy's request for authentication.
enum class ProxyScheme {
    Any,    // let the client pick from the proxy's challenge (used until the connectivity test chose one)
    Ntlm,
    Basic,
    Digest,
};

// "NTLM", "Basic", "Digest" or "Any".
std::string_view proxySchemeName(ProxyScheme scheme);

inline constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;
// Overall limit of a call whose caller sets none: no call may wait for a reply for good.
inline constexpr long kDefaultCallTimeoutMs = 30000;

// Settings of one service call. The defaults are those of every terminal call.
struct ClientOptions {
    long connectTimeoutMs = 5000; // 0 = the client's default (the settings call)
    // The whole call: connecting, sending and the complete reply. A call that runs out of it after
    // the request was sent fails with NoReply (outcome unknown), before that with NotSent.
    // 0 or less counts as kDefaultCallTimeoutMs.
    long timeoutMs = kDefaultCallTimeoutMs;
    bool followRedirects = false;
    std::string contentType = "application/x-www-form-urlencoded";
    std::vector<std::string> extraHeaders; // "Name: value"; a name given here replaces the default header
    std::string basicAuthUser;             // basic authentication at the peer, when not empty
    std::string basicAuthPassword;
    // Proxy: empty = the usual proxy environment (http_proxy, no_proxy); otherwise host:port or a URL.
    std::string proxy;
    std::string proxyUser; // secrets: only ever sent to the proxy
    std::string proxyPassword;
    ProxyScheme proxyScheme = ProxyScheme::Any;
    std::size_t maxReplyBytes = kMaxReplyBytes; // a longer reply raises TooLarge
    // HTTPS: certificates are always checked (peer and host name); this PEM bundle is trusted
    // besides the system's, for a service whose certificate comes from a private CA.
    std::string caFile;
};

// Proxy host and credentials and the CA bundle of the deployment, everything else at its default.
ClientOptions clientOptionsFor(const DeploymentConfig &config);

// Failure of a service call. The kind tells whether the peer can have acted on the request.
class ServiceError : public std::runtime_error {
public:
    enum class Kind {
        NotSent,    // the request never left: no address, refused, time-out while connecting
        NoReply,    // the request was sent but no complete reply came in time: outcome unknown
        HttpStatus, // the peer answered with a status outside 200..299
        TooLarge,   // the reply exceeded the size limit
    };

    ServiceError(Kind kind, const std::string &message, long httpStatus = 0)
        : std::runtime_error(message), m_kind(kind), m_httpStatus(httpStatus)
    {
    }

    Kind kind() const { return m_kind; }
    // The reply's status code for HttpStatus, else 0.
    long httpStatus() const { return m_httpStatus; }

private:
    Kind m_kind;
    long m_httpStatus;
};

// HTTP GET; the whole reply body. Throws ServiceError on any failure.
std::string ServiceGet(const std::string &url, const ClientOptions &options = {});
// HTTP/1.0 POST of the lines as a form (see formBody); the whole reply body. Throws ServiceError.
std::string ServicePost(const std::string &url, const std::vector<std::string> &lines,
                        const ClientOptions &options = {});

// The configured host with its scheme ("https://host[:port]" or "http://host[:port]"; a bare
// host[:port] speaks plain HTTP) followed by the path and token.
std::string serviceUrl(std::string_view host, std::string_view pathAndToken);

// The form body of a list of lines: each line's value (after the first '=') URL-encoded, lines
// joined by '&'; a single line is sent as it stands after trimming; no lines, no body.
std::string formBody(const std::vector<std::string> &lines);


} // namespace protocol
