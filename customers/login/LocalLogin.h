#pragma once

#include "LoginSecrets.h"

#include <string_view>

namespace customers {

// What a log-in without the service decides, tested in this order: the trace password, the
// technician, an employee with the PIN derived from the number, else a refusal.
struct LocalLoginOutcome {
    enum class Kind {
        TraceAccess, // diagnostic mode, no employee
        Technician,  // the technician: the hand-lookup fields show
        Employee,
        Refused,
    };
    Kind kind = Kind::Refused;
    long long employeeNumber = 0; // the employee number after the attempt
    bool diagnosticMode = false;

    bool loggedIn() const { return kind != Kind::Refused; }
};

// `number` is the typed employee number (0 when empty or not a number), `currentEmployee` the
// employee number already set in this run (0 when none).
LocalLoginOutcome localLogin(const LoginSecrets &secrets, long long number, std::string_view pin,
                             long long currentEmployee);

} // namespace customers
