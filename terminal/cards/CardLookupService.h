#pragma once

#include "CardInput.h"
#include "LookupDecision.h"

#include <ServiceClient.h>
#include <ServiceTimeouts.h>
#include <Stamps.h>

#include <functional>
#include <string>
#include <string_view>

namespace protocol {
struct DeploymentConfig;
}

namespace terminal {

inline constexpr std::string_view kCardServicePath = "/SW2012/Card/Card4.dll/?id=";
inline constexpr long kCardLookupConnectTimeoutMs = 5000;

// The card service call: token, HTTP GET with a 5000 ms connect time-out within the overall
// time-out of the client options, reply list. One client per call (the service client makes a
// fresh handle each time); the window keeps repainting while the call waits.
class CardLookupService {
public:
    CardLookupService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                      std::function<protocol::Timestamp()> clock = &protocol::Timestamp::now);
    // The deployment's host and scrambler; client: proxy settings and the scheme the connectivity
    // test chose; timeoutMs: the station's lookup time-out.
    static CardLookupService fromDeployment(const protocol::DeploymentConfig &config,
                                            const protocol::ClientOptions &client,
                                            long timeoutMs = ServiceTimeouts{}.lookupMs);

    // http://host/SW2012/Card/Card4.dll/?id= + the card lookup token; the token's card code is
    // trimmed by the terminal's own project.
    std::string url(std::string_view terminalProjectCode, const CardLookupRequest &request) const;

    // Never throws: a failing call (a time-out too) gives Kind::Failed with the client's message.
    // In diagnostic mode the URL and the reply (or the failure) are traced.
    CardLookupResponse fetch(std::string_view terminalProjectCode, const CardLookupRequest &request,
                             bool diagnosticMode) const;

    const protocol::Scrambler &scrambler() const { return m_scrambler; }

private:
    std::string m_serviceHost;
    protocol::Scrambler m_scrambler;
    protocol::ClientOptions m_client;
    std::function<protocol::Timestamp()> m_clock;
};

} // namespace terminal
