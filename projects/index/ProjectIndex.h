#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace projects {

// One subsystem's table of project exceptions: what the subsystem is, the file that holds the
// table and the codes the table names (read from the table itself).
struct ProjectRuleTable {
    std::string_view subsystem;
    std::string_view file;
    std::vector<std::string_view> (*codes)();
};

// Every table of project exceptions the index collects.
const std::vector<ProjectRuleTable> &projectRuleTables();

// The tables that treat a project code specially, in the order of projectRuleTables().
std::vector<const ProjectRuleTable *> tablesTreating(std::string_view projectCode);

// Every project code some table names, sorted, each once.
std::vector<std::string_view> indexedProjectCodes();

// The groups a project code belongs to ("65-series", "begins with 9", "begins with 90").
std::vector<std::string_view> projectGroupsOf(std::string_view projectCode);

// For one project code: its groups and every table that treats it specially, one per line.
std::string describeProjectCode(std::string_view projectCode);

} // namespace projects
