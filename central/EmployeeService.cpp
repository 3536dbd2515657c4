// The employee service: checks an employee's number and PIN for a project's terminals.
#include "Handlers.h"

#include "Employees.h"

#include <FormEncoding.h>
#include <SecretHash.h>

#include <cstdio>
#include <exception>

namespace central {
namespace {

// The terminal logs in on any reply holding "success"; everything else refuses.
constexpr std::string_view kRefused = "ERROR=1\r\n";
constexpr std::string_view kServiceFailure = "ERROR=1000\r\n";

} // namespace

Reply CentralService::employeeLogin(std::string_view id) const
{
    const auto request = parseEmployeeLoginId(protocol::formUrlDecode(id));
    if (!request)
        return {200, std::string(kRefused)};
    try {
        auto store = m_pool.acquire();
        for (const EmployeeLoginCandidate &candidate : request->candidates) {
            const auto employee = store->employee(request->project, candidate.number);
            if (employee && customers::secretMatches(employee->pinHash, candidate.pin))
                return {200, "SUCCESS=" + std::to_string(employee->organizationId) + "\r\n"};
        }
        return {200, std::string(kRefused)};
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stampcentral: storage failure: %s\n", e.what());
    }
    return {200, std::string(kServiceFailure)};
}

} // namespace central
