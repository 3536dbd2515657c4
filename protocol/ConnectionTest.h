#pragma once

#include "ServiceClient.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

inline constexpr long kConnectionTestTimeoutMs = 5000;

// The proxy authentication scheme for the challenge headers of a 407 reply: a
// "Proxy-Authenticate: NTLM" header selects NTLM, else Basic, else Digest; nothing when none is offered.
std::optional<ProxyScheme> chooseProxyScheme(const std::vector<std::string> &headers);

// Start-up connectivity test: GET of the host root (serviceUrl(host, "/"), so http or https as
// configured, with the CA bundle of the options) with redirects followed, a 5000 ms connect
// time-out and the overall time-out of the options for each attempt. When a proxy asks for authentication, the scheme is chosen from its challenge and
// the request repeated once with the proxy credentials of the options. The connection events
// are written to connTxtPath afterwards, successful or not (never any credential). True when
// the GET returned a reply with a success status. The chosen proxy scheme, if any, goes to
// chosenProxyScheme so that later calls use it.
bool TestConnection(std::string_view host, const ClientOptions &options, const std::string &connTxtPath,
                    std::optional<ProxyScheme> *chosenProxyScheme = nullptr);

} // namespace protocol
