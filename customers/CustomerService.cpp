/*
 * Sends the customer service requests. Each public call builds a token, mostly a sealed block of
 * the current time followed by fixed-width fields, appends it to the service path to form the URL,
 * and hands the scrambled body lines to post. post copies the client options with the call's
 * time-out, waits for the call through waitForServiceCall and catches thrown errors into the
 * CallResult. The clock, Timestamp::now unless another is given, is the only input of a dated
 * token besides its fields.
 */
#include "CustomerService.h"

#include <DeploymentConfig.h>
#include <ReplyList.h>
#include <TokenForms.h>
#include <Trace.h>
#include <calls/ServiceCallWait.h>

#include <algorithm>
#include <cctype>
#include <exception>

namespace customers {

CustomerService::CustomerService(std::string serviceHost, protocol::Scrambler scrambler, protocol::ClientOptions client,
                                 long readTimeoutMs, long writeTimeoutMs, std::function<protocol::Timestamp()> clock)
    : m_serviceHost(std::move(serviceHost)),
      m_scrambler(scrambler),
      m_client(std::move(client)),
      m_readTimeoutMs(readTimeoutMs),
      m_writeTimeoutMs(writeTimeoutMs),
      m_clock(clock ? std::move(clock) : std::function<protocol::Timestamp()>(&protocol::Timestamp::now))
{
    // Whatever the given options say, connecting times out after five seconds and redirects are
    // not followed.
    m_client.connectTimeoutMs = kCustomerConnectTimeoutMs;
    m_client.followRedirects = false;
}

CustomerService CustomerService::fromDeployment(const protocol::DeploymentConfig &config,
                                                const protocol::ClientOptions &client, long readTimeoutMs,
                                                long writeTimeoutMs)
{
    return CustomerService(config.serviceHost, protocol::Scrambler(config.scrambler), client, readTimeoutMs,
                           writeTimeoutMs);
}

std::string CustomerService::datedSealedToken(std::string_view fields) const
{
    // The fields follow the time text directly, with no separator, and the whole is sealed as one
    // block.
    return protocol::sealedBlock(m_scrambler, protocol::formatDayMonthYearTime(m_clock()) + std::string(fields));
}

std::string CustomerService::postcodeBlock(std::string_view postcode, std::string_view houseNumber)
{
    std::string code = protocol::trimmed(postcode);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Trimmed and upper-cased postcode plus the zero-filled house number: " 1234ab " and "12" give
    // "1234AB00000012".
    return code + protocol::zeroFill(protocol::trimmed(houseNumber), 8);
}

std::string CustomerService::url(std::string_view path, std::string_view token) const
{
    return protocol::serviceUrl(m_serviceHost, std::string(path) + std::string(token));
}

CallResult CustomerService::post(std::string_view path, std::string_view token, const std::vector<std::string> &lines,
                                 long timeoutMs) const
{
    // A copy, so the call's time-out leaves the stored options as they are.
    protocol::ClientOptions options = m_client;
    options.timeoutMs = timeoutMs;
    const std::string address = url(path, token);
    CallResult result;
    try {
        // A ServiceError keeps its own kind, and any other std::exception counts as NoReply;
        // exceptions of other types are not caught here.
        result.body = framework::waitForServiceCall([&] { return protocol::ServicePost(address, lines, options); });
    } catch (const protocol::ServiceError &error) {
        result.failure = error.kind();
        result.failureText = error.what();
    } catch (const std::exception &error) {
        result.failure = protocol::ServiceError::Kind::NoReply;
        result.failureText = error.what();
    }
    return result;
}

CallResult CustomerService::save(std::string_view projectCode, const std::vector<std::string> &lines) const
{
    return post(kCustomerPath, datedSealedToken(projectCode), lines, m_writeTimeoutMs);
}

CallResult CustomerService::postcode(std::string_view postcode, std::string_view houseNumber) const
{
    // The postcode block is sealed without a time and sent with no body lines.
    return post(kPostcodePath, protocol::sealedBlock(m_scrambler, postcodeBlock(postcode, houseNumber)), {},
                m_readTimeoutMs);
}

CallResult CustomerService::search(bool extended, std::string_view projectCode, std::string_view filterBody) const
{
    // The whole filter body is scrambled into one line.
    return post(extended ? kSearchExtPath : kSearchPath, datedSealedToken(projectCode),
                {m_scrambler.Scramble(filterBody)}, m_readTimeoutMs);
}

CallResult CustomerService::link(std::string_view projectCode, int cardNumber, std::string_view filterBody) const
{
    // The card number is zero-filled to six digits right after the project code.
    return post(kLinkPath, datedSealedToken(std::string(projectCode) + protocol::zeroFill(cardNumber, 6)),
                {m_scrambler.Scramble(filterBody)}, m_readTimeoutMs);
}

CallResult CustomerService::confirmLink(std::string_view projectCode, int cardNumber, int customerId,
                                        std::string_view headLineBody) const
{
    // Project code, card and customer id in that order, each number six digits wide.
    const std::string fields =
        std::string(projectCode) + protocol::zeroFill(cardNumber, 6) + protocol::zeroFill(customerId, 6);
    return post(kConfirmLinkPath, datedSealedToken(fields), {m_scrambler.Scramble(headLineBody)}, m_writeTimeoutMs);
}

CallResult CustomerService::merge(std::string_view projectCode, int oldCard, int newCard) const
{
    const std::string block =
        std::string(projectCode) + protocol::zeroFill(oldCard, 6) + protocol::zeroFill(newCard, 6);
    // Like the postcode call, the merge block is sealed without a time and has no body lines.
    return post(kMergePath, protocol::sealedBlock(m_scrambler, block), {}, m_writeTimeoutMs);
}

} // namespace customers
