/*
 * Performs one HTTP GET or POST on a fresh libcurl easy handle and turns the result into a
 * TransferOutcome. performTransfer sets up the handle and points the body and header callbacks at
 * one TransferState that gathers the reply. When an observer is given, socket open, connect and
 * close are routed through it. After curl_easy_perform it reads status, tunnel status and byte
 * counts from the handle, and bodyOrThrow maps that outcome to either the reply body or a
 * ServiceError.
 */
#include "CurlTransfer.h"

#include "IniFile.h"
#include "ReplyList.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace protocol::detail {
namespace {

constexpr std::string_view kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
constexpr std::string_view kAccept = "text/html, */*";
constexpr long kMaxRedirects = 15;
// Keep-alive probes notice a peer that vanished without closing the connection well before
// the call's overall time-out on long calls.
constexpr long kKeepAliveIdleSeconds = 30;
constexpr long kKeepAliveIntervalSeconds = 10;
// Header lines kept per response: enough for any real reply, bounded against a flood.
constexpr std::size_t kMaxKeptHeaderBytes = 64 * 1024;

void initialiseCurlOnce()
{
    // curl_global_init is not thread-safe; a function-local static runs it exactly once.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

// These deleters let unique_ptr release easy handles, header lists and URL handles on every return
// path, early error returns included.
struct EasyDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

struct UrlDeleter {
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

// Shared by both write callbacks through their user pointer for one perform call; handle lets the
// header callback ask for the effective URL, and inHeaderBlock stays true from a status line until
// the blank line that closes its block.
struct TransferState {
    CURL *handle = nullptr;
    TransferObserver *observer = nullptr;
    std::size_t maxReplyBytes = kMaxReplyBytes;
    TransferOutcome outcome;
    std::size_t keptHeaderBytes = 0;
    bool inHeaderBlock = false;
};

std::size_t onBody(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *state = static_cast<TransferState *>(user);
    const std::size_t bytes = size * count;
    // Compared as a remaining allowance so the sum cannot overflow: with a 1000-byte limit, 900
    // bytes held and a 200-byte chunk, 200 > 100 marks the reply too large. Returning fewer bytes
    // than given makes libcurl stop with a write error.
    if (bytes > state->maxReplyBytes - state->outcome.body.size()) {
        state->outcome.tooLarge = true;
        return 0; // aborts the transfer
    }
    state->outcome.body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *state = static_cast<TransferState *>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);

    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect, a proxy challenge or an interim reply).
        state->outcome.statusLine = std::string(line);
        state->outcome.headers.clear();
        state->keptHeaderBytes = 0;
        state->inHeaderBlock = true;
    } else if (line.empty()) {
        // The blank line ends the block; only then is the observer told, with the headers gathered
        // since the last status line.
        state->inHeaderBlock = false;
        if (state->observer) {
            // Read from the status line itself: it also covers a proxy's answer to CONNECT.
            const std::string_view statusLine = state->outcome.statusLine;
            const std::size_t blank = statusLine.find(' ');
            // Takes the three characters after the first space: "HTTP/1.1 407 Proxy Authentication
            // Required" gives 407, and a status line without a space gives 0.
            const long status = blank == std::string_view::npos ? 0 : toIntDefault(statusLine.substr(blank + 1, 3), 0);
            char *url = nullptr;
            curl_easy_getinfo(state->handle, CURLINFO_EFFECTIVE_URL, &url);
            state->observer->responseHeaders(status, state->outcome.headers, url ? url : "");
        }
    } else if (state->keptHeaderBytes + line.size() <= kMaxKeptHeaderBytes) {
        // Lines past the 64 KiB budget are dropped, but the callback still reports them consumed,
        // so the transfer goes on.
        state->outcome.headers.emplace_back(line);
        state->keptHeaderBytes += line.size();
    }
    return bytes;
}

// Takes over socket creation so the address can be reported first; an address family other than
// IPv4 or IPv6 is reported as an empty string. SOCK_CLOEXEC keeps the socket out of processes
// started with exec.
curl_socket_t onOpenSocket(void *user, curlsocktype, curl_sockaddr *address)
{
    auto *observer = static_cast<TransferObserver *>(user);
    char text[INET6_ADDRSTRLEN] = {};
    if (address->family == AF_INET) {
        const auto *in4 = reinterpret_cast<const sockaddr_in *>(&address->addr);
        inet_ntop(AF_INET, &in4->sin_addr, text, sizeof text);
    } else if (address->family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&address->addr);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    }
    observer->connecting(text);
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

int onCloseSocket(void *user, curl_socket_t socket)
{
    auto *observer = static_cast<TransferObserver *>(user);
    const int result = ::close(socket);
    observer->disconnected();
    return result;
}

// libcurl calls the prereq callback after a connection is established and before the request goes
// out; returning OK lets it proceed.
int onConnected(void *user, char *, char *, int, int)
{
    static_cast<TransferObserver *>(user)->connected();
    return CURL_PREREQFUNC_OK;
}

// Any, and any value outside the switch, leaves the choice to libcurl among all the schemes it
// supports.
long curlProxyAuth(ProxyScheme scheme)
{
    switch (scheme) {
    case ProxyScheme::Ntlm:
        return static_cast<long>(CURLAUTH_NTLM);
    case ProxyScheme::Basic:
        return static_cast<long>(CURLAUTH_BASIC);
    case ProxyScheme::Digest:
        return static_cast<long>(CURLAUTH_DIGEST);
    case ProxyScheme::Any:
        break;
    }
    return static_cast<long>(CURLAUTH_ANY);
}

std::string headerName(std::string_view header)
{
    const std::size_t colon = header.find(':');
    return colon == std::string_view::npos ? std::string() : trimmed(header.substr(0, colon));
}

bool callerSetsHeader(const ClientOptions &options, std::string_view name)
{
    for (const std::string &header : options.extraHeaders)
        if (equalsIgnoringCase(headerName(header), name))
            return true;
    return false;
}

// Defaults come first and are left out when the caller supplies the same header name; extra
// headers follow in their given order. A failed append keeps the list built so far.
HeaderList requestHeaders(const ClientOptions &options, bool post)
{
    curl_slist *list = nullptr;
    auto add = [&list](const std::string &header) {
        if (curl_slist *grown = curl_slist_append(list, header.c_str()))
            list = grown;
    };
    if (!callerSetsHeader(options, "Accept"))
        add("Accept: " + std::string(kAccept));
    if (post && !callerSetsHeader(options, "Content-Type"))
        add("Content-Type: " + options.contentType);
    for (const std::string &header : options.extraHeaders)
        add(header);
    return HeaderList(list);
}

} // namespace

std::string hostOfUrl(std::string_view url, std::string_view base)
{
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle)
        return {};
    if (!base.empty() && curl_url_set(handle.get(), CURLUPART_URL, std::string(base).c_str(), 0) != CURLUE_OK)
        return {};
    if (curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return {};
    char *host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host)
        return {};
    std::string result(host);
    curl_free(host);
    return result;
}

TransferOutcome performTransfer(const TransferRequest &request, const ClientOptions &options,
                                TransferObserver *observer)
{
    initialiseCurlOnce();
    // Each call builds its own state and handle, so nothing carries over between transfers,
    // cookies included.
    TransferState state;
    state.observer = observer;
    state.maxReplyBytes = options.maxReplyBytes;

    const EasyHandle easy(curl_easy_init());
    if (!easy) {
        state.outcome.curlCode = CURLE_FAILED_INIT;
        state.outcome.errorText = "The HTTP client could not be created.";
        return std::move(state.outcome);
    }
    CURL *h = easy.get();
    state.handle = h;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // libcurl keeps pointers to errorBuffer and the header list rather than copies, so both must
    // stay alive until curl_easy_perform returns, which they do as locals of this function.
    const HeaderList headers = requestHeaders(options, request.post);

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (options.connectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    // A non-positive overall time-out falls back to kDefaultCallTimeoutMs, while a non-positive
    // connect time-out leaves libcurl's own default in place.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.timeoutMs > 0 ? options.timeoutMs : kDefaultCallTimeoutMs);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_USERAGENT, std::string(kUserAgent).c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // cookie engine on, nothing read from disk
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPIDLE, kKeepAliveIdleSeconds);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
    // Lets libcurl refuse a reply early when its announced length exceeds the limit; onBody
    // enforces the same limit on the bytes that actually arrive.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &state);

    if (request.post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // libcurl uses request.body in place for POSTFIELDS, which holds because request outlives
        // the perform call.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    // HTTPS: the peer's certificate chain and its host name are always checked.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    if (!options.basicAuthUser.empty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, options.basicAuthUser.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, options.basicAuthPassword.c_str());
    }
    if (!options.proxy.empty())
        curl_easy_setopt(h, CURLOPT_PROXY, options.proxy.c_str());
    // Proxy credentials are set only when a user name is given; the scheme then comes from
    // options.proxyScheme through curlProxyAuth.
    if (!options.proxyUser.empty()) {
        curl_easy_setopt(h, CURLOPT_PROXYAUTH, curlProxyAuth(options.proxyScheme));
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, options.proxyUser.c_str());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, options.proxyPassword.c_str());
    }
    // Socket callbacks are installed only with an observer, so a plain service call keeps
    // libcurl's own socket handling.
    if (observer) {
        curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
        curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, observer);
        curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &onCloseSocket);
        curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, observer);
        curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &onConnected);
        curl_easy_setopt(h, CURLOPT_PREREQDATA, observer);
    }

    const CURLcode code = curl_easy_perform(h);
    TransferOutcome &outcome = state.outcome;
    outcome.curlCode = code;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &outcome.status);
    curl_easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &outcome.tunnelStatus);
    // The request size counts bytes the socket accepted; once it is non-zero (or a reply
    // began) the peer may have acted on the request.
    long requestBytes = 0;
    long replyHeaderBytes = 0;
    curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestBytes);
    curl_easy_getinfo(h, CURLINFO_HEADER_SIZE, &replyHeaderBytes);
    // Example: a connection refused before any byte left gives 0 and 0, so sent is false and
    // bodyOrThrow reports NotSent.
    outcome.sent = requestBytes > 0 || replyHeaderBytes > 0;
    // libcurl takes a reply whose connection closed within the header block as complete.
    outcome.headersCut = state.inHeaderBlock;
    if (code != CURLE_OK)
        outcome.errorText = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    return std::move(state.outcome);
}

// Checks run in a fixed order. A size overrun is TooLarge even though libcurl also returned an
// error code, and a redirect loop becomes an HttpStatus error with the last status. Other
// transport errors split on sent, and a reply cut inside its headers is NoReply despite CURLE_OK.
// Any status outside 200 to 299 throws with the trimmed status line, or with "HTTP status N" when
// no line arrived.
std::string bodyOrThrow(TransferOutcome &&outcome)
{
    using Kind = ServiceError::Kind;
    const auto code = static_cast<CURLcode>(outcome.curlCode);
    if (outcome.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw ServiceError(Kind::TooLarge, "The reply is larger than the size limit of the client.");
    if (code == CURLE_TOO_MANY_REDIRECTS)
        throw ServiceError(Kind::HttpStatus, outcome.errorText, outcome.status);
    if (code != CURLE_OK)
        throw ServiceError(outcome.sent ? Kind::NoReply : Kind::NotSent, outcome.errorText);
    if (outcome.headersCut)
        throw ServiceError(Kind::NoReply, "The connection closed before the reply was complete.");
    if (outcome.status < 200 || outcome.status > 299) {
        const std::string line = trimmed(outcome.statusLine);
        throw ServiceError(Kind::HttpStatus, line.empty() ? "HTTP status " + std::to_string(outcome.status) : line,
                           outcome.status);
    }
    return std::move(outcome.body);
}

} // namespace protocol::detail
