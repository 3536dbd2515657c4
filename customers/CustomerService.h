#pragma once

#include <Scrambler.h>
#include <ServiceClient.h>
#include <Stamps.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {
struct DeploymentConfig;
}

namespace customers {

inline constexpr std::string_view kCustomerPath = "/SW2012/Customer/Customer1.dll/?id=";
inline constexpr std::string_view kPostcodePath = "/SW2012/Postcode/Postcode.dll/?id=";
inline constexpr std::string_view kSearchExtPath = "/SW2012/SearchCustomer/SearchCustomerExt9.dll/?id=";
inline constexpr std::string_view kSearchPath = "/SW2012/SearchCustomer/SearchCustomer6.dll/?id=";
inline constexpr std::string_view kLinkPath = "/SW2012/LinkCustomer/LinkCustomer6.dll/?id=";
inline constexpr std::string_view kConfirmLinkPath = "/SW2012/ConfirmLink/ConfirmLink2.dll/?id=";
inline constexpr std::string_view kMergePath = "/SW2012/MergeBalances/MergeBalances.dll/?id=";
inline constexpr long kCustomerConnectTimeoutMs = 5000;

// The reply body of a call, or nothing when the call failed (refused, time-out, HTTP error); the
// failure's kind tells whether the service can have acted on the request.
struct CallResult {
    std::optional<std::string> body;
    std::optional<protocol::ServiceError::Kind> failure;
    std::string failureText;
};

// The customer record services: tokens, bodies and the calls. Every call waits through the
// service-call wait (the window paints, input waits) and ends by its time-out at the latest:
// reading calls (postcode, searches) get the lookup time-out, calls that change records (save,
// link, merge) the booking time-out.
class CustomerService {
public:
    CustomerService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                    long readTimeoutMs, long writeTimeoutMs,
                    std::function<protocol::Timestamp()> clock = &protocol::Timestamp::now);
    static CustomerService fromDeployment(const protocol::DeploymentConfig &config,
                                          const protocol::ClientOptions &client, long readTimeoutMs,
                                          long writeTimeoutMs);

    const protocol::Scrambler &scrambler() const { return m_scrambler; }

    // Sealed block of "dd-mm-yyyy hh:nn:ss" followed by the given fields.
    std::string datedSealedToken(std::string_view fields) const;
    // The postcode block: postcode upper-cased and trimmed, the house number zero-filled to eight.
    static std::string postcodeBlock(std::string_view postcode, std::string_view houseNumber);

    CallResult save(std::string_view projectCode, const std::vector<std::string> &lines) const;
    CallResult postcode(std::string_view postcode, std::string_view houseNumber) const;
    // The filter body (CR LF lines, single-byte) is scrambled as one piece.
    CallResult search(bool extended, std::string_view projectCode, std::string_view filterBody) const;
    CallResult link(std::string_view projectCode, int cardNumber, std::string_view filterBody) const;
    CallResult confirmLink(std::string_view projectCode, int cardNumber, int customerId,
                           std::string_view headLineBody) const;
    CallResult merge(std::string_view projectCode, int oldCard, int newCard) const;

    // The URL of a path and token on the service host (for traces and tests).
    std::string url(std::string_view path, std::string_view token) const;

private:
    CallResult post(std::string_view path, std::string_view token, const std::vector<std::string> &lines,
                    long timeoutMs) const;

    std::string m_serviceHost;
    protocol::Scrambler m_scrambler;
    protocol::ClientOptions m_client;
    long m_readTimeoutMs;
    long m_writeTimeoutMs;
    std::function<protocol::Timestamp()> m_clock;
};

} // namespace customers
