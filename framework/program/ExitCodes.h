#pragma once

#include <vector>
#include <string>

namespace program {

// The exit codes of the four programs: each says what failed. `--help` lists the ones a program
// uses (exitCodeHelp); scripts may test them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;       // an unexpected failure
inline constexpr int kExitUsage = 2;         // the command line is wrong
inline constexpr int kExitConfiguration = 3; // a settings, deployment, key or input file is missing,
                                             // invalid or open to others
inline constexpr int kExitUnavailable = 4;   // a service, address or database cannot be reached or opened
inline constexpr int kExitRefused = 5;       // the employee log-in was refused or given up
inline constexpr int kExitInstallFailed = 6; // the installation failed
inline constexpr int kExitCancelled = 7;     // the user cancelled

// "Exit codes:" and one line for each of `codes`, with its meaning.
std::string exitCodeHelp(const std::vector<int> &codes);

} // namespace program
