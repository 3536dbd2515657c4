/*
 * Posts each booking request with an empty body to the URL built from the service host and the
 * request's path and token; the options' time-out is replaced by the one given to the constructor.
 */
#include "ServiceBookingTransport.h"

#include <calls/ServiceCallWait.h>

#include <utility>

namespace transactions {

ServiceBookingTransport::ServiceBookingTransport(std::string serviceHost, protocol::ClientOptions options,
                                                 long timeoutMs)
    : m_host(std::move(serviceHost)), m_options(std::move(options))
{
    m_options.timeoutMs = timeoutMs;
}

std::string ServiceBookingTransport::post(const std::string &pathAndToken)
{
    const std::string url = protocol::serviceUrl(m_host, pathAndToken);
    return framework::waitForServiceCall([&] { return protocol::ServicePost(url, {}, m_options); });
}

} // namespace transactions
