#pragma once

#include <DeploymentConfig.h>
#include <Scrambler.h>
#include <Stamps.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzz {

// The demo deployment (central/demo/Deployment.demo.ini): the seeds were made with its scrambler
// constants and key tables, so their scrambled values read back as the service meant them.
const protocol::DeploymentConfig &demoDeployment();
protocol::Scrambler demoScrambler();

// The service's day for the token targets; the token seeds carry this stamp.
inline constexpr protocol::Timestamp kSeedDay{2024, 5, 11, 10, 30, 15, 0};

inline std::string_view textOf(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// A property every input must keep; a broken one ends the run so that the input is kept.
void require(bool holds, const char *what);

} // namespace fuzz
