#pragma once

#include "LoadSettings.h"

#include <DeploymentConfig.h>
#include <ServiceClient.h>

namespace terminal {

// The settings call over the service client: a form POST on a client without connect time-out,
// within the overall time-out of the options. The window keeps repainting while it waits.
class ServiceSettingsTransport : public SettingsTransport {
public:
    explicit ServiceSettingsTransport(protocol::ClientOptions options);
    std::string post(const std::string &url, const std::vector<std::string> &lines) override;

    const protocol::ClientOptions &options() const { return m_options; }

private:
    protocol::ClientOptions m_options;
};

// What the terminal passes to LoadSettings: the deployment's host and scrambler, the client
// options (proxy, the scheme the connectivity test chose and the station's settings-call time-out,
// all set by the caller), the real clock, and the trace (configured by the caller before the
// call: protocol::configureTrace).
SettingsEnvironment serviceSettingsEnvironment(const ProgramFolder &folder, const protocol::DeploymentConfig &config,
                                               const protocol::ClientOptions &client);

} // namespace terminal
