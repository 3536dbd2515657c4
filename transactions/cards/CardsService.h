#pragma once

#include "CardTransfer.h"

#include <Scrambler.h>
#include <ServiceClient.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {
struct DeploymentConfig;
}

namespace transactions::cards {

// The reply of a call that changes something (a redemption, a transfer): its body, or nothing
// when the call failed; a request that left without a reply coming back may have been carried out.
struct ServiceReply {
    std::optional<std::string> body;
    bool outcomeUnknown = false;
};

// The voucher and card transfer services. Each call waits through the service-call wait (the
// window paints, input waits) and ends by its time-out at the latest. Failures are traced and
// swallowed: the caller gets nothing and goes on as the service had answered nothing.
class CardsService {
public:
    CardsService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                 long readTimeoutMs, long writeTimeoutMs);
    static CardsService fromDeployment(const protocol::DeploymentConfig &config, const protocol::ClientOptions &client,
                                       long readTimeoutMs, long writeTimeoutMs);

    const std::string &serviceHost() const { return m_serviceHost; }
    const protocol::Scrambler &scrambler() const { return m_scrambler; }

    std::optional<std::string> voucherList(std::string_view projectCode, long long number) const;
    std::optional<std::string> voucherScan(std::string_view projectCode, long long number) const;
    ServiceReply redeem(std::string_view projectCode, long long number, std::string_view terminalCode) const;
    // The chip-to-barcode transfer, or the partner programme's when the request carries a balance.
    ServiceReply transfer(const TransferRequest &request) const;
    // An image of a voucher page from the service's own host (the caller checked the address).
    std::optional<std::string> image(const std::string &url) const;

private:
    ServiceReply get(const std::string &url, long timeoutMs, const std::vector<std::string> &headers = {}) const;

    std::string m_serviceHost;
    protocol::Scrambler m_scrambler;
    protocol::ClientOptions m_client;
    long m_readTimeoutMs;
    long m_writeTimeoutMs;
};

} // namespace transactions::cards
