#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace projects {

// The project codes a rule table names, in table order; `projectOf` reads a row's code. Each
// subsystem hands its table's codes to the project index this way, so the index never keeps a
// copy of its own.
template <typename Table, typename ProjectOf>
std::vector<std::string_view> projectCodesOf(const Table &table, ProjectOf projectOf)
{
    std::vector<std::string_view> codes;
    for (const auto &row : table)
        codes.emplace_back(std::invoke(projectOf, row));
    return codes;
}

} // namespace projects
