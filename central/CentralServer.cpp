/*
 * Builds the service first and then an HTTP server whose handler routes each request to that
 * service.
 */
#include "CentralServer.h"

namespace central {

CentralServer::CentralServer(StorePool &pool, ServiceConfig config, HttpServerOptions options)
    : m_service(pool, std::move(config)),
      m_http([this](const HttpRequest &request,
                    const std::string &remote) { return routeRequest(m_service, request, remote); },
             options)
{
}

} // namespace central
