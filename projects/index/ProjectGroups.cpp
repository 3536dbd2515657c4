/*
 * Sorts project codes into three text-prefix groups; only the 65-series also checks length, so
 * "65010" falls outside it.
 */
#include "ProjectGroups.h"

namespace projects {

bool isSixtyFiveSeries(std::string_view projectCode)
{
    return projectCode.size() == 6 && projectCode.starts_with("65");
}

bool isNineSeries(std::string_view projectCode)
{
    return projectCode.starts_with('9');
}

bool isNinetySeries(std::string_view projectCode)
{
    return projectCode.starts_with("90");
}

} // namespace projects
