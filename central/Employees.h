#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// An employee who may log in at the terminals of a project. The PIN is kept only as a salted
// hash of the PIN as terminals send it (left-filled with "0" to four characters).
struct EmployeeRecord {
    std::string project;
    long long number = 0;
    std::string pinHash;
    int organizationId = 0;
    std::string name;
};

// The employee service's id as terminals send it: project code (6 characters), employee number
// left-filled to at least six digits, PIN left-filled to at least four characters. Where the
// number ends is not marked, so every split that leaves both their least length is a candidate.
struct EmployeeLoginCandidate {
    long long number = 0;
    std::string pin;
};
struct EmployeeLoginRequest {
    std::string project;
    std::vector<EmployeeLoginCandidate> candidates; // shortest number first
};

inline constexpr std::size_t kMaxEmployeeLoginId = 40;

// Nothing for an id that cannot be one (too short or long, no digits where the number stands).
std::optional<EmployeeLoginRequest> parseEmployeeLoginId(std::string_view id);

// The PIN as the terminal sends it: left-filled with "0" to four characters.
std::string paddedPin(std::string_view pin);

} // namespace central
