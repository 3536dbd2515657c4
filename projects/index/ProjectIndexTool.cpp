// project_index: prints, for project codes, each area of the terminal they change and the table
// that keeps that exception.
//   project_index <code>...   the groups and entries of each code
//   project_index             every code of the index
#include "ProjectIndex.h"

#include <iostream>

int main(int argc, char **argv)
{
    if (argc > 1) {
        for (int n = 1; n < argc; ++n)
            std::cout << projects::describeProjectCode(argv[n]);
        return 0;
    }
    for (std::string_view code : projects::indexedProjectCodes())
        std::cout << projects::describeProjectCode(code);
    return 0;
}
