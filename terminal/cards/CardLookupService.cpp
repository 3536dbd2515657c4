#include "CardLookupService.h"

#include <DeploymentConfig.h>
#include <ReplyList.h>
#include <TokenForms.h>
#include <Trace.h>
#include <calls/ServiceCallWait.h>

#include <exception>

namespace terminal {

CardLookupService::CardLookupService(std::string serviceHost, protocol::Scrambler scrambler,
                                     protocol::ClientOptions client, std::function<protocol::Timestamp()> clock)
    : m_serviceHost(std::move(serviceHost)),
      m_scrambler(scrambler),
      m_client(std::move(client)),
      m_clock(clock ? std::move(clock) : std::function<protocol::Timestamp()>(&protocol::Timestamp::now))
{
    m_client.connectTimeoutMs = kCardLookupConnectTimeoutMs;
    m_client.followRedirects = false;
}

CardLookupService CardLookupService::fromDeployment(const protocol::DeploymentConfig &config,
                                                    const protocol::ClientOptions &client, long timeoutMs)
{
    protocol::ClientOptions options = client;
    options.timeoutMs = timeoutMs;
    return CardLookupService(config.serviceHost, protocol::Scrambler(config.scrambler), std::move(options));
}

std::string CardLookupService::url(std::string_view terminalProjectCode, const CardLookupRequest &request) const
{
    const std::string token = protocol::cardLookupToken(m_scrambler, m_clock(), terminalProjectCode,
                                                        request.projectCode, request.cardNumber, request.cardCode);
    return protocol::serviceUrl(m_serviceHost, std::string(kCardServicePath) + token);
}

CardLookupResponse CardLookupService::fetch(std::string_view terminalProjectCode, const CardLookupRequest &request,
                                            bool diagnosticMode) const
{
    const std::string address = url(terminalProjectCode, request);
    if (diagnosticMode)
        protocol::Trace(address);
    CardLookupResponse response;
    try {
        const std::string body =
            framework::waitForServiceCall([&] { return protocol::ServiceGet(address, m_client); });
        if (diagnosticMode)
            protocol::Trace(body);
        response.reply = protocol::ParseReply(body);
        if (protocol::IsErrorReply(response.reply)) {
            response.kind = CardLookupResponse::Kind::ErrorReply;
            response.errorCode = protocol::ErrorCode(response.reply);
        } else {
            response.kind = CardLookupResponse::Kind::Card;
        }
    } catch (const protocol::ServiceError &error) {
        response.kind = CardLookupResponse::Kind::Failed;
        response.failure = error.kind();
        response.failureText = QString::fromLocal8Bit(error.what());
    } catch (const std::exception &error) {
        response.kind = CardLookupResponse::Kind::Failed;
        response.failureText = QString::fromLocal8Bit(error.what());
    }
    if (diagnosticMode && response.kind == CardLookupResponse::Kind::Failed)
        protocol::Trace(response.failureText.toStdString());
    return response;
}

} // namespace terminal
