/*
 * Sends the service's two mail calls. The constructor copies the client options once, sets their
 * time-out and turns redirects off. Each call copies those options again, sets its own content
 * type, builds its URL with serviceUrl and runs the request inside waitForServiceCall. A template
 * mail posts scrambled headers and a Base64 body and turns any std::exception into false, while
 * the app-data call returns the raw reply and lets exceptions reach the caller.
 */
#include "MailService.h"

#include <Trace.h>
#include <calls/ServiceCallWait.h>

#include <exception>

namespace customers::mail {

MailService::MailService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                         long timeoutMs)
    : m_serviceHost(std::move(serviceHost)), m_scrambler(scrambler), m_client(std::move(client))
{
    // The timeoutMs argument replaces any time-out already set in the client options.
    m_client.timeoutMs = timeoutMs;
    m_client.followRedirects = false;
}

bool MailService::SendTemplateMail(const MailRequest &mail) const
{
    // A per-call copy, so the content type and headers set here never change the stored options of
    // this const object.
    protocol::ClientOptions options = m_client;
    options.contentType = std::string(kMailContentType);
    options.extraHeaders = templateMailHeaders(mail, m_scrambler);
    const std::string url = protocol::serviceUrl(m_serviceHost, kSendEmailPath);
    const std::vector<std::string> body{templateMailBody(mail.htmlBody)};
    protocol::Trace("SendTemplateMail");
    try {
        const std::string reply =
            framework::waitForServiceCall([&] { return protocol::ServicePost(url, body, options); });
        // Only the first 200 characters of the reply go to the trace.
        protocol::Trace("SendTemplateMail reply: " + reply.substr(0, 200));
        return mailAccepted(reply);
    } catch (const std::exception &error) {
        protocol::Trace(std::string("SendTemplateMail failed: ") + error.what());
        return false;
    }
}

std::string MailService::sendAppData(std::string_view cardBarcode) const
{
    protocol::ClientOptions options = m_client;
    options.contentType = std::string(kAppDataContentType);
    const std::string url =
        protocol::serviceUrl(m_serviceHost, std::string(kSendAppDataPath) + appDataQuery(cardBarcode, m_scrambler));
    // There is no try here, so a failed call propagates to the caller instead of becoming an empty
    // reply.
    return framework::waitForServiceCall([&] { return protocol::ServiceGet(url, options); });
}

} // namespace customers::mail
