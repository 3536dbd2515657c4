#pragma once

#include <string>
#include <vector>

namespace terminal {

// The one service call of the settings: a form POST of the settings file's lines. Raises a
// std::exception whose message is shown to the user when the call fails.
class SettingsTransport {
public:
    virtual ~SettingsTransport() = default;
    virtual std::string post(const std::string &url, const std::vector<std::string> &lines) = 0;
};

} // namespace terminal
