#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace customers {

inline constexpr std::string_view kEmployeeLoginPath = "/SW2012/EmployeeLogin/Employee.dll/?id=";

// The employee service's id: the project code, the number left-filled with "0" to at least six
// digits and the PIN left-filled with "0" to at least four characters, not scrambled.
std::string employeeLoginId(std::string_view projectCode, long long number, std::string_view pin);

// The path and query of the call; the id is URL-encoded (digits stay as they are).
std::string employeeLoginTarget(std::string_view projectCode, long long number, std::string_view pin);

// The service's answer: a reply holding "success" (any case) as a word of its own, wherever it
// stands, logs in ("unsuccessful" does not); the organisation is the
// number after the first "=" (0 when that is not a number). Nothing: refused.
struct EmployeeLoginReply {
    int organizationId = 0;
};
std::optional<EmployeeLoginReply> parseEmployeeLoginReply(std::string_view reply);

// Projects whose employees may log in at any organisation's terminal.
bool acceptsEveryOrganisation(std::string_view projectCode);

// The project codes this table names (for the project index).
std::vector<std::string_view> employeeLoginCodes();

} // namespace customers
