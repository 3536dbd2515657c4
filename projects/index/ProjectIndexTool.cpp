// project_index: prints every place that treats a project code specially.
//   project_index <code>...   the groups and tables of each code
//   project_index             every code some table names, with its tables
#include "ProjectIndex.h"

#include <iostream>

int main(int argc, char **argv)
{
    if (argc > 1) {
        for (int n = 1; n < argc; ++n)
            std::cout << projects::describeProjectCode(argv[n]);
        return 0;
    }
    for (std::string_view code : projects::indexedProjectCodes()) {
        std::cout << code << ':';
        for (const projects::ProjectRuleTable *table : projects::tablesTreating(code))
            std::cout << "  " << table->subsystem;
        std::cout << '\n';
    }
    return 0;
}
