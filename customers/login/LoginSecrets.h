#pragma once

#include "DerivePin.h"

#include <IniFile.h>

#include <optional>
#include <string>
#include <variant>

namespace customers {

// Every booking carries the employee number in six digits: a longer number cannot log in.
inline constexpr int kMaxEmployeeNumber = 999999;

// The installation's log-in codes, kept in Settings/Deployment.ini (never in Settings.ini, never
// traced or shown), section [Login]:
//   PinTable=<100 numbers from 1 to 254, separated by commas>   local PINs (DerivePin)
//   TracePassword=<hash>            a PIN that opens diagnostic mode
//   TechnicianNumber=<number>       with TechnicianPin=<hash>: the technician's log-in
//   DiagnosticEmployee=<number>     an employee whose log-in also opens diagnostic mode
// <hash> is a salted hash as `stampwise --hash-secret` writes it. A missing key switches its way
// of logging in off; a value of the wrong form stops start-up with the key named.
struct LoginSecrets {
    std::optional<PinTable> pinTable;
    std::string tracePasswordHash;
    long long technicianNumber = 0; // 0: no technician log-in
    std::string technicianPinHash;
    long long diagnosticEmployee = 0; // 0: none
};

struct LoginSecretsError {
    std::string message; // names the file, the section and the key
};

std::variant<LoginSecrets, LoginSecretsError> readLoginSecrets(const protocol::IniFile &deployment,
                                                               const std::string &pathForMessages);

} // namespace customers
