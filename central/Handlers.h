#pragma once

#include "Scrambler.h"
#include "Stamps.h"
#include "StorePool.h"
#include "TokenDecoder.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace central {

using Clock = std::function<protocol::Timestamp()>;

struct ServiceConfig {
    protocol::ScramblerConstants scrambler;
    // When set, program-error reports are kept only when they carry this key.
    std::string errorReportKey;
    Clock clock = protocol::Timestamp::now;
};

struct Reply {
    int status = 200;
    std::string body;
};

inline constexpr std::size_t kMaxRequestBody = 256 * 1024;
inline constexpr std::size_t kMaxStoredSettingsLines = 64 * 1024;

// The services, from request text to reply text. Every method answers; none throws.
class CentralService {
public:
    CentralService(StorePool &pool, ServiceConfig config);

    // `target` is the request target as sent: path and query.
    Reply settings(std::string_view target, std::string_view body) const;
    Reply cardLookup(std::string_view target) const;
    Reply booking(std::string_view target) const;
    Reply visit(std::string_view target) const;
    Reply errorLog(std::string_view body, std::string_view remote) const;

private:
    template <typename Work>
    Reply guarded(std::string_view failureReply, Work &&work) const;

    StorePool &m_pool;
    ServiceConfig m_config;
    TokenDecoder m_decoder;
    protocol::Scrambler m_scrambler;
};

// Routes the service paths to `service`, sets the size limits and the replies for unknown
// paths and oversized requests.
void installRoutes(httplib::Server &server, const CentralService &service);

} // namespace central
