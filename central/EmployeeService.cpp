// The employee service: checks an employee's number and PIN for a project's terminals.
#include "Handlers.h"

#include "Employees.h"

#include <FormEncoding.h>
#include <SecretHash.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace central {
namespace {

// The terminal logs in on any reply holding "success"; everything else refuses.
constexpr std::string_view kRefused = "ERROR=1\r\n";
constexpr std::string_view kServiceFailure = "ERROR=1000\r\n";

} // namespace

Reply CentralService::employeeLogin(std::string_view id, std::string_view remote) const
{
    // Tries refused while a key is locked are not checked; failures lengthen the lock.
    const std::string client = std::string(remote);
    if (m_clientGuesses->locked({client})) {
        m_clientGuesses->failed({client});
        return {200, std::string(kRefused)};
    }
    const auto request = parseEmployeeLoginId(protocol::formUrlDecode(id));
    if (!request) {
        m_clientGuesses->failed({client});
        return {200, std::string(kRefused)};
    }
    try {
        std::vector<std::string> tried;
        auto store = m_pool.acquire();
        for (const EmployeeLoginCandidate &candidate : request->candidates) {
            const auto employee = store->employee(request->project, candidate.number);
            if (!employee)
                continue;
            const std::string key = request->project + "/" + std::to_string(candidate.number);
            tried.push_back(key);
            if (m_employeeGuesses->locked({key})
                || !customers::secretMatchesPeppered(employee->pinHash, candidate.pin, m_config.pinPepper))
                continue;
            m_employeeGuesses->succeeded({key});
            pepperStoredPin(*employee);
            return {200, "SUCCESS=" + std::to_string(employee->organizationId) + "\r\n"};
        }
        m_employeeGuesses->failed(tried);
        m_clientGuesses->failed({client});
        return {200, std::string(kRefused)};
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stampcentral: storage failure: %s\n", e.what());
    }
    return {200, std::string(kServiceFailure)};
}

void CentralService::pepperStoredPin(const EmployeeRecord &employee) const
{
    // A hash stored before the pepper was configured gets it now, without the PIN.
    if (m_config.pinPepper.empty() || !customers::isSecretHash(employee.pinHash))
        return;
    const auto peppered = customers::pepperedHash(employee.pinHash, m_config.pinPepper);
    if (!peppered)
        return;
    EmployeeRecord updated = employee;
    updated.pinHash = *peppered;
    try {
        m_pool.write([&](Store &store) { store.addEmployee(updated); });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stampcentral: storage failure: %s\n", e.what());
    }
}

} // namespace central
