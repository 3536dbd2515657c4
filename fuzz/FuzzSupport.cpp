/*
 * Loads the demo deployment once, aborting with the loader's message if it cannot be read, and
 * builds scramblers from its constants. require ends the process on the first broken property.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <variant>

namespace fuzz {

const protocol::DeploymentConfig &demoDeployment()
{
    static const protocol::DeploymentConfig config = [] {
        auto loaded = protocol::loadDeploymentConfig(STAMPWISE_DEMO_DEPLOYMENT);
        if (const auto *error = std::get_if<protocol::DeploymentError>(&loaded)) {
            std::fprintf(stderr, "%s\n", error->message.c_str());
            std::abort();
        }
        return std::get<protocol::DeploymentConfig>(std::move(loaded));
    }();
    return config;
}

protocol::Scrambler demoScrambler()
{
    return protocol::Scrambler(demoDeployment().scrambler);
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    // The property's text goes to stderr before abort, so the crash output names the property that
    // broke.
    std::fprintf(stderr, "broken property: %s\n", what);
    std::abort();
}

} // namespace fuzz
