// The employee service's request id as the reference service decodes it; every reading of it
// must be one the terminal could have sent.
#include "FuzzSupport.h"

#include <EmployeeLoginCall.h>
#include <Employees.h>
#include <FormEncoding.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto request = central::parseEmployeeLoginId(protocol::formUrlDecode(fuzz::textOf(data, size)));
    if (!request)
        return 0;
    fuzz::require(request->project.size() == 6, "the project code has six characters");
    fuzz::require(!request->candidates.empty(), "a decoded id has a reading");
    for (const central::EmployeeLoginCandidate &candidate : request->candidates) {
        fuzz::require(candidate.number >= 0 && candidate.pin.size() >= 4, "number and PIN have their least length");
        // The terminal's id for this reading decodes to it again.
        const auto again = central::parseEmployeeLoginId(
            customers::employeeLoginId(request->project, candidate.number, candidate.pin));
        fuzz::require(again && std::any_of(again->candidates.begin(), again->candidates.end(), [&](const auto &c) {
                          return c.number == candidate.number && c.pin == candidate.pin;
                      }),
                      "the terminal's id reads back");
    }
    return 0;
}
