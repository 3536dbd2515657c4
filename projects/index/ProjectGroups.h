#pragma once

#include <string_view>

namespace projects {

// The project-code groups that rules in many places test. Codes are compared as text, exactly.

// A 65-series project: six characters beginning with "65".
bool isSixtyFiveSeries(std::string_view projectCode);

// A project whose code begins with "9".
bool isNineSeries(std::string_view projectCode);

// A project whose code begins with "90".
bool isNinetySeries(std::string_view projectCode);

} // namespace projects
