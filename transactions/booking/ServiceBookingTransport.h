#pragma once

#include "BookingPorts.h"

#include <ServiceClient.h>

#include <string>

namespace transactions {

// Booking requests over the service client: POST with an empty body to the service host, on a
// new client per call (5-second connect time-out, no retry).
class ServiceBookingTransport final : public BookingTransport {
public:
    explicit ServiceBookingTransport(std::string serviceHost, protocol::ClientOptions options = {});
    std::string post(const std::string &pathAndToken) override;

private:
    std::string m_host;
    protocol::ClientOptions m_options;
};

} // namespace transactions
