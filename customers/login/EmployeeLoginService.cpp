/*
 * Wraps the real POST to the employee service in an EmployeeServicePost. Host and options are
 * moved into the closure. Each call joins host and target into a URL and posts an empty body
 * through framework::waitForServiceCall.
 */
#include "EmployeeLoginService.h"

#include <calls/ServiceCallWait.h>

namespace customers {

EmployeeServicePost employeeServicePost(std::string serviceHost, protocol::ClientOptions options)
{
    return [host = std::move(serviceHost), options = std::move(options)](const std::string &target) {
        const std::string url = protocol::serviceUrl(host, target);
        return framework::waitForServiceCall([&] { return protocol::ServicePost(url, {}, options); });
    };
}

} // namespace customers
