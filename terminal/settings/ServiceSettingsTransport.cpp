#include "ServiceSettingsTransport.h"

#include <Trace.h>
#include <calls/ServiceCallWait.h>

namespace terminal {

ServiceSettingsTransport::ServiceSettingsTransport(protocol::ClientOptions options) : m_options(std::move(options))
{
    // The settings call keeps the client's own connect time-out.
    m_options.connectTimeoutMs = 0;
}

std::string ServiceSettingsTransport::post(const std::string &url, const std::vector<std::string> &lines)
{
    return framework::waitForServiceCall([&] { return protocol::ServicePost(url, lines, m_options); });
}

SettingsEnvironment serviceSettingsEnvironment(const ProgramFolder &folder, const protocol::DeploymentConfig &config,
                                               const protocol::ClientOptions &client)
{
    SettingsEnvironment env{folder, protocol::Scrambler(config.scrambler)};
    env.serviceHost = config.serviceHost;
    env.transport = std::make_shared<ServiceSettingsTransport>(client);
    // The trace file and switch are configured once at start-up, before the first call.
    env.trace = [](const std::string &text) { protocol::Trace(text); };
    return env;
}

} // namespace terminal
