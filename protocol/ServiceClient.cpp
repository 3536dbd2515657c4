/*
 * Turns deployment settings into transfer options and sends GET and POST requests through the
 * transfer layer, returning the reply body. serviceUrl builds each address from the configured
 * host, and formBody builds a POST body from KEY=value lines.
 */
#include "ServiceClient.h"

#include "CurlTransfer.h"
#include "DeploymentConfig.h"
#include "ReplyList.h"

namespace protocol {

std::string_view proxySchemeName(ProxyScheme scheme)
{
    switch (scheme) {
    case ProxyScheme::Ntlm:
        return "NTLM";
    case ProxyScheme::Basic:
        return "Basic";
    case ProxyScheme::Digest:
        return "Digest";
    case ProxyScheme::Any:
        break;
    }
    // ProxyScheme::Any, and any value outside the listed cases, is named "Any".
    return "Any";
}

ClientOptions clientOptionsFor(const DeploymentConfig &config)
{
    ClientOptions options;
    // Only the proxy and CA settings are copied; every other option keeps its default.
    options.proxy = config.proxyHost;
    options.proxyUser = config.proxyUser;
    options.proxyPassword = config.proxyPassword;
    options.caFile = config.caFile;
    return options;
}

std::string ServiceGet(const std::string &url, const ClientOptions &options)
{
    // A GET carries no body; the result is whatever detail::bodyOrThrow makes of the transfer.
    return detail::bodyOrThrow(detail::performTransfer({url, false, {}}, options));
}

std::string ServicePost(const std::string &url, const std::vector<std::string> &lines, const ClientOptions &options)
{
    return detail::bodyOrThrow(detail::performTransfer({url, true, formBody(lines)}, options));
}

std::string serviceUrl(std::string_view host, std::string_view pathAndToken)
{
    std::string url = hostHasHttpScheme(host) ? std::string() : std::string("http://");
    url += host;
    url += pathAndToken;
    return url;
}

std::string formBody(const std::vector<std::string> &lines)
{
    if (lines.empty())
        return {};
    // A single line is sent trimmed and unencoded, which lets a caller post a prepared body such
    // as a JSON record.
    if (lines.size() == 1)
        return trimmed(lines.front());
    std::string body;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            body += '&';
        const std::string &line = lines[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            // A line without '=' has no value to encode; it goes as it stands.
            body += line;
            continue;
        }
        // The key and its '=' go as written and only the value is encoded: lines "a=1 2" and "b"
        // give "a=1+2&b".
        body.append(line, 0, eq + 1);
        body += formUrlEncode(std::string_view(line).substr(eq + 1));
    }
    return body;
}

} // namespace protocol
