#pragma once

#include "DepositService.h"

#include <DeploymentConfig.h>
#include <Scrambler.h>
#include <ServiceClient.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace projects::partners {

// What a deposit synchronisation leaves for the lookup: the status line and the card to look up.
// Nothing is synchronised (`attempted` false) for what is no deposit code: a card's barcode, a
// card number, a lookup again after a save or a link.
struct DepositSync {
    bool attempted = false;
    bool synced = false;
    QString status; // "Tomra sync succes" or "Tomra sync failed"
    std::string cardNumber;
    std::string cardCode;
};

// The partner services' calls of a terminal: the deposit machine, the vehicle registry and the
// product list. Each call waits without freezing the window and ends after its time-out.
class PartnerServices {
public:
    // `timeoutMs`: the time-out of every call (the lookup's).
    PartnerServices(const protocol::DeploymentConfig &deployment, protocol::ClientOptions client, long timeoutMs);

    // Before the lookup of project 131016. A hand lookup brings the deposit code as the card
    // number, a reader as the card code of an unknown number; either way the card looked up is
    // the number inside the code. Only deposit codes (16 characters or more) are synchronised.
    DepositSync syncDepositCard(const std::string &cardNumber, const std::string &cardCode);
    // Before a subtraction: the deposit service's reply, "error" when it cannot be asked.
    QString deductDepositPoints(int points);

    // The registry's unscrambled reply for a customer's plate; nothing when the call failed.
    std::optional<std::string> queryVehicle(std::string_view projectCode, long long customerId,
                                            std::string_view plate) const;
    // The product list's reply for a scanned code; throws protocol::ServiceError.
    std::string fetchProduct(std::string_view projectCode, int priceList, std::string_view code) const;

private:
    std::string post(std::string_view path, const std::string &token, long connectTimeoutMs) const;

    std::string m_serviceHost;
    protocol::ClientOptions m_client;
    long m_timeoutMs;
    protocol::Scrambler m_scrambler;
    std::optional<DepositService> m_deposit;
};

} // namespace projects::partners
