/*
 * Bundles a terminal's partner-service calls. Deposit synchronisation and deduction go through an
 * optional DepositService built from the deployment's [Deposit] account. Vehicle and product
 * lookups scramble a request block and POST it through post(). Every call waits in
 * framework::waitForServiceCall. Without a deposit account the deposit calls still answer, with
 * "error" or a failed synchronisation.
 */
#include "PartnerServices.h"

#include "DepositCode.h"
#include "ProductScan.h"
#include "VehicleData.h"

#include <ReplyList.h>
#include <TokenForms.h>
#include <Trace.h>
#include <calls/ServiceCallWait.h>

namespace projects::partners {
namespace {

constexpr std::string_view kUnknownCardNumber = "000000";
// The deposit machine's codes have 16 characters or more; a card's own barcode has 14.
constexpr qsizetype kDepositCodeLength = 16;

} // namespace

PartnerServices::PartnerServices(const protocol::DeploymentConfig &deployment, protocol::ClientOptions client,
                                 long timeoutMs)
    : m_serviceHost(deployment.serviceHost),
      m_client(std::move(client)),
      m_timeoutMs(timeoutMs),
      m_scrambler(deployment.scrambler)
{
    if (auto account = depositAccountOf(deployment.file)) {
        // The deposit calls take their options from the deployment rather than from the client
        // options passed in; only the overall time-out is replaced.
        protocol::ClientOptions options = protocol::clientOptionsFor(deployment);
        options.timeoutMs = timeoutMs;
        m_deposit.emplace(
            std::move(*account), options,
            [](const std::string &url, const protocol::ClientOptions &callOptions) {
                return framework::waitForServiceCall([&] { return protocol::ServiceGet(url, callOptions); });
            },
            [](const std::string &url, const protocol::ClientOptions &callOptions) {
                return framework::waitForServiceCall([&] { return protocol::ServicePost(url, {}, callOptions); });
            });
    }
}

DepositSync PartnerServices::syncDepositCard(const std::string &cardNumber, const std::string &cardCode)
{
    // A reader lookup arrives as "000000" with a card code. Anything else is a hand lookup, and
    // its card number is itself the candidate code.
    const bool fromCardCode = cardNumber == kUnknownCardNumber && cardCode != protocol::kNoCardCode;
    const QString given = QString::fromStdString(fromCardCode ? cardCode : cardNumber);
    // A 14-character card barcode or a plain card number stops here. Nothing is attempted, and the
    // card is looked up exactly as given.
    if (given.size() < kDepositCodeLength)
        return DepositSync{false, false, {}, cardNumber, cardCode};
    QString reply = QStringLiteral("error");
    QString kept = cutDepositCode(given);
    if (m_deposit) {
        reply = m_deposit->SyncDepositCard(given);
        kept = m_deposit->currentCode();
    } else {
        protocol::Trace("Deposit service: Deployment.ini has no [Deposit] Host, User and Password");
    }
    DepositSync sync;
    sync.attempted = true;
    sync.synced = depositReplyOk(reply);
    sync.status = sync.synced ? QStringLiteral("Tomra sync succes") : QStringLiteral("Tomra sync failed");
    // Even when synchronisation fails, the card looked up is the number derived from the kept
    // code.
    sync.cardNumber = depositCardNumber(kept).toStdString();
    // A card code that served as the deposit code is cleared to kNoCardCode.
    sync.cardCode = fromCardCode ? std::string(protocol::kNoCardCode) : cardCode;
    return sync;
}

QString PartnerServices::deductDepositPoints(int points)
{
    return m_deposit ? m_deposit->DeductDepositPoints(points) : QStringLiteral("error");
}

std::string PartnerServices::post(std::string_view path, const std::string &token, long connectTimeoutMs) const
{
    // This is a copy, so each call sets its own connect time-out without touching the shared
    // options.
    protocol::ClientOptions options = m_client;
    options.connectTimeoutMs = connectTimeoutMs;
    options.timeoutMs = m_timeoutMs;
    const std::string url = protocol::serviceUrl(m_serviceHost, std::string(path) + token);
    return framework::waitForServiceCall([&] { return protocol::ServicePost(url, {}, options); });
}

std::optional<std::string> PartnerServices::queryVehicle(std::string_view projectCode, long long customerId,
                                                         std::string_view plate) const
{
    const std::string token = protocol::bareBlock(m_scrambler, vehicleRequestBlock(projectCode, customerId, plate));
    try {
        // Uses the default connect time-out. Any exception becomes a trace line and an empty
        // result.
        const std::string reply = post(kVehiclePath, token, protocol::ClientOptions{}.connectTimeoutMs);
        return m_scrambler.Unscramble(protocol::trimmed(reply));
    } catch (const std::exception &e) {
        protocol::Trace(std::string("Vehicle service failed: ") + e.what());
        return std::nullopt;
    }
}

std::string PartnerServices::fetchProduct(std::string_view projectCode, int priceList, std::string_view code) const
{
    // Unlike queryVehicle, failures reach the caller, and the connect time-out is 5000 ms.
    return post(kProductPath, protocol::bareBlock(m_scrambler, productRequestBlock(projectCode, priceList, code)),
                kProductConnectTimeoutMs);
}

} // namespace projects::partners
