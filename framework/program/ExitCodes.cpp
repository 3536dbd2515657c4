/*
 * Turns a program's list of exit codes into the help section that gives each code's meaning.
 */
#include "ExitCodes.h"

#include <array>
#include <string_view>

namespace program {
namespace {

struct ExitCodeMeaning {
    int code;
    std::string_view meaning;
};

constexpr std::array kMeanings{
    ExitCodeMeaning{kExitOk, "done"},
    ExitCodeMeaning{kExitFailure, "an unexpected failure"},
    ExitCodeMeaning{kExitUsage, "the command line is wrong"},
    ExitCodeMeaning{kExitConfiguration, "a settings, deployment, key or input file is missing, invalid or open to others"},
    ExitCodeMeaning{kExitUnavailable, "a service, address or database cannot be reached or opened"},
    ExitCodeMeaning{kExitRefused, "the employee log-in was refused or given up"},
    ExitCodeMeaning{kExitInstallFailed, "the installation failed"},
    ExitCodeMeaning{kExitCancelled, "cancelled"},
};

} // namespace

std::string exitCodeHelp(const std::vector<int> &codes)
{
    std::string text = "Exit codes:\n";
    // Lines follow the order of codes. A code not in kMeanings is skipped, and a repeated code is
    // listed again. For {0, 2}: "Exit codes:\n  0  done\n  2  the command line is wrong\n".
    for (const int code : codes)
        for (const auto &row : kMeanings)
            if (row.code == code)
                text += "  " + std::to_string(code) + "  " + std::string(row.meaning) + '\n';
    return text;
}

} // namespace program
