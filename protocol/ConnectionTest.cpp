/*
 * Runs the start-up connectivity test and writes its connection log. TestConnection drives one or
 * two GETs through performTransfer with a ConnectionLog attached as observer. The log turns
 * socket, redirect and authentication events into text lines and remembers the proxy scheme that a
 * 407 challenge offered. chooseProxyScheme makes that pick by walking a fixed preference list, and
 * the lines go to the log file only after the attempts finish.
 */
#include "ConnectionTest.h"

#include "CurlTransfer.h"
#include "IniFile.h"
#include "OwnerOnlyFile.h"
#include "ReplyList.h"

#include <array>
#include <utility>

namespace protocol {
namespace {

constexpr long kProxyAuthenticationRequired = 407;
constexpr long kUnauthorized = 401;

// Preference order of the schemes a proxy may offer.
constexpr std::array<std::pair<std::string_view, ProxyScheme>, 3> kSchemePreference{{
    {"NTLM", ProxyScheme::Ntlm},
    {"Basic", ProxyScheme::Basic},
    {"Digest", ProxyScheme::Digest},
}};

// Splits "Name: value" into trimmed name and value; false without a colon.
bool splitHeader(std::string_view header, std::string &name, std::string &value)
{
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos)
        return false;
    name = trimmed(header.substr(0, colon));
    value = trimmed(header.substr(colon + 1));
    return true;
}

// Matches the scheme name case-insensitively and only as a whole word at the start of the
// challenge: "Basic realm=x" offers Basic, while "NTLMv2" does not offer NTLM.
bool offersScheme(std::string_view challenge, std::string_view scheme)
{
    return challenge.size() >= scheme.size() && equalsIgnoringCase(challenge.substr(0, scheme.size()), scheme)
        && (challenge.size() == scheme.size() || challenge[scheme.size()] == ' '
            || challenge[scheme.size()] == ',');
}

// Records the client's connection events in the words of the terminal's connectivity log,
// and picks the proxy scheme when a proxy asks for credentials.
class ConnectionLog : public detail::TransferObserver {
public:
    explicit ConnectionLog(std::string host) : m_host(std::move(host)) { add("Resolving hostname " + m_host + "."); }

    void add(std::string line) { m_lines.push_back(std::move(line)); }
    const std::vector<std::string> &lines() const { return m_lines; }
    std::optional<ProxyScheme> proxyScheme() const { return m_proxyScheme; }

    void connecting(std::string_view address) override { add("Connecting to " + std::string(address) + "."); }
    void connected() override { add("Connected."); }
    void disconnected() override { add("Disconnected."); }

    // Called once per completed header block, so a proxy challenge and a later redirect each add
    // their lines. Only a 3xx reply is searched, and only its first Location header is used. A
    // relative Location is resolved against the URL just requested, and a new "Resolving hostname"
    // line appears only when the host actually changes.
    void responseHeaders(long status, const std::vector<std::string> &headers, std::string_view requestUrl) override
    {
        if (status == kUnauthorized)
            add("IdHTTP1Authorization");
        if (status == kProxyAuthenticationRequired) {
            add("IdHTTP1ProxyAuthorization");
            add("IdHTTP1SelectAuthorization");
            m_proxyScheme = chooseProxyScheme(headers);
            if (m_proxyScheme)
                add(std::string(proxySchemeName(*m_proxyScheme)));
        }
        if (status < 300 || status > 399)
            return;
        std::string name;
        std::string value;
        for (const std::string &header : headers) {
            if (!splitHeader(header, name, value) || !equalsIgnoringCase(name, "Location"))
                continue;
            add("IdHTTP1Redirect");
            const std::string host = detail::hostOfUrl(value, requestUrl);
            if (!host.empty() && host != m_host) {
                m_host = host;
                add("Resolving hostname " + m_host + ".");
            }
            return;
        }
    }

private:
    std::string m_host;
    std::vector<std::string> m_lines;
    std::optional<ProxyScheme> m_proxyScheme;
};

void writeLines(const std::string &path, const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
        text += line;
        text += '\n';
    }
    writeOwnerOnly(path, text, WriteMode::Replace);
}

// A proxy in front of an HTTPS host answers the CONNECT request rather than the GET, so its 407
// shows up only in the tunnel status.
bool askedForProxyCredentials(const detail::TransferOutcome &outcome)
{
    return outcome.status == kProxyAuthenticationRequired || outcome.tunnelStatus == kProxyAuthenticationRequired;
}

} // namespace

std::optional<ProxyScheme> chooseProxyScheme(const std::vector<std::string> &headers)
{
    std::string name;
    std::string value;
    // The preference list is the outer loop, so an NTLM challenge wins even when a Basic header
    // comes earlier in the reply.
    for (const auto &[schemeName, scheme] : kSchemePreference)
        for (const std::string &header : headers)
            if (splitHeader(header, name, value) && equalsIgnoringCase(name, "Proxy-Authenticate")
                && offersScheme(value, schemeName))
                return scheme;
    return std::nullopt;
}

bool TestConnection(std::string_view host, const ClientOptions &options, const std::string &connTxtPath,
                    std::optional<ProxyScheme> *chosenProxyScheme)
{
    bool ok = false;
    try {
        const std::string url = serviceUrl(host, "/");
        const std::string hostName = detail::hostOfUrl(url);
        // Falls back to the host text as given when the built URL yields no host, so the first log
        // line still names it.
        ConnectionLog log(hostName.empty() ? std::string(host) : hostName);

        ClientOptions attempt = options;
        attempt.followRedirects = true;
        attempt.connectTimeoutMs = kConnectionTestTimeoutMs;
        // The first attempt goes without proxy credentials; a proxy that wants them says how.
        attempt.proxyUser.clear();
        attempt.proxyPassword.clear();
        detail::TransferOutcome outcome = detail::performTransfer({url, false, {}}, attempt, &log);

        const std::optional<ProxyScheme> scheme = log.proxyScheme();
        // The scheme is reported whenever a challenge offered one, even when no retry follows
        // because no proxy user is configured.
        if (scheme && chosenProxyScheme)
            *chosenProxyScheme = *scheme;
        // At most one retry, and only with a scheme picked from the challenge and a configured
        // proxy user; the same log keeps collecting events across both attempts.
        if (askedForProxyCredentials(outcome) && scheme && !options.proxyUser.empty()) {
            attempt.proxyUser = options.proxyUser;
            attempt.proxyPassword = options.proxyPassword;
            attempt.proxyScheme = *scheme;
            outcome = detail::performTransfer({url, false, {}}, attempt, &log);
        }

        // Only ServiceError is caught here, so its text lands in the log before it is written; any
        // other exception reaches the outer handler, which returns false without writing the log.
        try {
            detail::bodyOrThrow(std::move(outcome));
            ok = true;
        } catch (const ServiceError &error) {
            log.add(std::string("Failed: ") + error.what());
        }
        writeLines(connTxtPath, log.lines());
    } catch (...) {
        ok = false;
    }
    return ok;
}

} // namespace protocol
