#pragma once

#include "BookingPorts.h"

#include <ServiceClient.h>
#include <ServiceTimeouts.h>

#include <string>

namespace transactions {

// Booking requests over the service client: POST with an empty body to the service host, on a
// new client per call (5-second connect time-out, the station's booking time-out for the whole
// call, no retry). The window keeps repainting while the call waits.
class ServiceBookingTransport final : public BookingTransport {
public:
    explicit ServiceBookingTransport(std::string serviceHost, protocol::ClientOptions options = {},
                                     long timeoutMs = terminal::ServiceTimeouts{}.bookingMs);
    std::string post(const std::string &pathAndToken) override;

private:
    std::string m_host;
    protocol::ClientOptions m_options;
};

} // namespace transactions
