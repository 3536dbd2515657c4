/*
 * Sends the voucher and card transfer calls to one service host as GETs, all through the private
 * get, which copies the shared client options, sets the call's time-out and adds any extra
 * headers. Reads (voucher list, scan, image) use the read time-out and hand back only the body.
 * Calls that change something (redeem, transfer) use the write time-out and return the whole
 * ServiceReply, so the caller can tell a failed call from one whose outcome is unknown.
 */
#include "CardsService.h"

#include "VoucherReplies.h"

#include <DeploymentConfig.h>
#include <Trace.h>
#include <calls/ServiceCallWait.h>

#include <utility>

namespace transactions::cards {

CardsService::CardsService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                           long readTimeoutMs, long writeTimeoutMs)
    : m_serviceHost(std::move(serviceHost)), m_scrambler(scrambler), m_client(std::move(client)),
      m_readTimeoutMs(readTimeoutMs), m_writeTimeoutMs(writeTimeoutMs)
{
}

CardsService CardsService::fromDeployment(const protocol::DeploymentConfig &config,
                                          const protocol::ClientOptions &client, long readTimeoutMs,
                                          long writeTimeoutMs)
{
    return CardsService(config.serviceHost, protocol::Scrambler(config.scrambler), client, readTimeoutMs,
                        writeTimeoutMs);
}

ServiceReply CardsService::get(const std::string &url, long timeoutMs, const std::vector<std::string> &headers) const
{
    // A copy for each call keeps the held options unchanged, so one call's headers never pile up
    // into the next.
    protocol::ClientOptions options = m_client;
    options.timeoutMs = timeoutMs;
    options.extraHeaders.insert(options.extraHeaders.end(), headers.begin(), headers.end());
    try {
        // Any ServiceError becomes an empty body, and only a NoReply failure marks the outcome
        // unknown. Exceptions of any other type pass through to the caller.
        return {framework::waitForServiceCall([&] { return protocol::ServiceGet(url, options); }), false};
    } catch (const protocol::ServiceError &error) {
        protocol::Trace(std::string("Service call failed: ") + error.what());
        return {std::nullopt, error.kind() == protocol::ServiceError::Kind::NoReply};
    }
}

std::optional<std::string> CardsService::voucherList(std::string_view projectCode, long long number) const
{
    return get(protocol::serviceUrl(m_serviceHost, voucherListPath(m_scrambler, projectCode, number)),
               m_readTimeoutMs).body;
}

std::optional<std::string> CardsService::voucherScan(std::string_view projectCode, long long number) const
{
    return get(protocol::serviceUrl(m_serviceHost, voucherScanPath(m_scrambler, projectCode, number)),
               m_readTimeoutMs).body;
}

ServiceReply CardsService::redeem(std::string_view projectCode, long long number,
                                  std::string_view terminalCode) const
{
    return get(protocol::serviceUrl(m_serviceHost, redemptionPath(m_scrambler, projectCode, number, terminalCode)),
               m_writeTimeoutMs);
}

ServiceReply CardsService::transfer(const TransferRequest &request) const
{
    // Only the presence of a balance picks the path: even a balance of "0" selects the partner
    // transfer.
    const std::string_view path = request.balance ? kPartnerTransferPath : kChipTransferPath;
    std::vector<std::string> headers = transferHeaders(request, m_scrambler);
    headers.push_back("Content-Type: " + std::string(kTransferContentType));
    return get(protocol::serviceUrl(m_serviceHost, path), m_writeTimeoutMs, headers);
}

std::optional<std::string> CardsService::image(const std::string &url) const
{
    // The url is fetched as given and is not joined to the service host.
    return get(url, m_readTimeoutMs).body;
}

} // namespace transactions::cards
