/*
 * Decides a log-in without the employee service from the installation's LoginSecrets. It tries the
 * trace password, the technician and the derived employee PIN in that order and returns the first
 * that matches.
 */
#include "LocalLogin.h"

#include "SecretHash.h"

#include <string>

namespace customers {

LocalLoginOutcome localLogin(const LoginSecrets &secrets, long long number, std::string_view pin,
                             long long currentEmployee)
{
    using Kind = LocalLoginOutcome::Kind;
    if (!secrets.tracePasswordHash.empty() && secretMatches(secrets.tracePasswordHash, pin))
        return {Kind::TraceAccess, currentEmployee, true};
    if (secrets.technicianNumber > 0 && number == secrets.technicianNumber && !secrets.technicianPinHash.empty()
        && secretMatches(secrets.technicianPinHash, pin))
        return {Kind::Technician, number, false};
    // The PIN is compared with DerivePin's result written in decimal. Example: with no employee
    // set, number 17 with its PIN logs in 17. With 17 already set, a correct PIN for 18 is
    // refused.
    if (number > 0 && secrets.pinTable && pin == std::to_string(DerivePin(*secrets.pinTable, number))) {
        const long long employee = currentEmployee == 0 ? number : currentEmployee;
        // An employee number already set in this run stays; another employee's PIN does not
        // replace it.
        if (number == employee)
            return {Kind::Employee, employee, secrets.diagnosticEmployee > 0 && number == secrets.diagnosticEmployee};
    }
    return {Kind::Refused, currentEmployee, false};
}

} // namespace customers
