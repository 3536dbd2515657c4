#pragma once

#include <ServiceClient.h>

#include <functional>
#include <string>

namespace customers {

// Posts to the employee service (empty body) and returns the reply; throws protocol::ServiceError.
// `target` is the path and query (employeeLoginTarget).
using EmployeeServicePost = std::function<std::string(const std::string &target)>;

// The real call: the service host of the deployment, the client's options with their overall
// time-out; the window keeps painting while it waits (framework::waitForServiceCall).
EmployeeServicePost employeeServicePost(std::string serviceHost, protocol::ClientOptions options);

} // namespace customers
