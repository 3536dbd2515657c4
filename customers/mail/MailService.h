#pragma once

#include "TemplateMail.h"

#include <Scrambler.h>
#include <ServiceClient.h>

#include <string>

namespace customers::mail {

// The service's mail calls. Each waits through the service-call wait (the window paints, input
// waits) and ends by its time-out at the latest.
class MailService {
public:
    MailService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                long timeoutMs);

    const protocol::Scrambler &scrambler() const { return m_scrambler; }

    // SendTemplateMail: true when the service answered "ok"; every failure is false.
    bool SendTemplateMail(const MailRequest &mail) const;

    // The app data of a card (its 14-digit barcode). The reply text; throws protocol::ServiceError
    // when the call fails.
    std::string sendAppData(std::string_view cardBarcode) const;

private:
    std::string m_serviceHost;
    protocol::Scrambler m_scrambler;
    protocol::ClientOptions m_client;
};

} // namespace customers::mail
