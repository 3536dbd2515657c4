#include "ServiceBookingTransport.h"

#include <utility>

namespace transactions {

ServiceBookingTransport::ServiceBookingTransport(std::string serviceHost, protocol::ClientOptions options)
    : m_host(std::move(serviceHost)), m_options(std::move(options))
{
}

std::string ServiceBookingTransport::post(const std::string &pathAndToken)
{
    return protocol::ServicePost(protocol::serviceUrl(m_host, pathAndToken), {}, m_options);
}

} // namespace transactions
