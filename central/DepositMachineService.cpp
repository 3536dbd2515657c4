#include "DepositMachineService.h"

#include "Base64.h"

#include "DemoDataPartners.h"
#include "HandlerSupport.h"

#include <FormEncoding.h>
#include <IniFile.h>
#include <ReplyList.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <vector>

namespace central {
namespace {

constexpr std::string_view kSyncPath = "/webservices/ssl/tomra.dll/getBalanceAndSyncNAW";
constexpr std::string_view kDeductPath = "/webservices/ssl/tomra.dll/deductpoints";
constexpr int kMaxPoints = 10000000;

// The value of a query parameter, URL-decoded; empty when missing.
std::string parameter(std::string_view target, std::string_view name)
{
    const auto value = queryValue(target, name);
    return value ? protocol::formUrlDecode(*value) : std::string();
}

} // namespace

std::optional<DepositAccount> depositAccountOf(const protocol::IniFile &deployment)
{
    const auto user = deployment.value("Deposit", "User");
    const auto password = deployment.value("Deposit", "Password");
    if (!user || user->empty() || !password || password->empty())
        return std::nullopt;
    return DepositAccount{*user, *password};
}

DepositMachineService::DepositMachineService(DepositAccount account)
    : m_expectedAuthorization("Basic " + encodeBase64(account.user + ":" + account.password))
{
    for (const DemoDepositCard &card : demoDepositCards())
        m_points.emplace(std::string(card.code), card.points);
}

bool DepositMachineService::authorised(const HttpRequest &request) const
{
    const auto given = request.header("Authorization");
    return given && given->size() == m_expectedAuthorization.size()
        && CRYPTO_memcmp(given->data(), m_expectedAuthorization.data(), given->size()) == 0;
}

Reply DepositMachineService::handle(const HttpRequest &request)
{
    if (request.method != "GET")
        return {405, "method not allowed\r\n"};
    const std::string_view path = request.path();
    if (path != kSyncPath && path != kDeductPath)
        return {404, "not found\r\n"};
    if (!authorised(request))
        return {401, "unauthorised\r\n"};
    if (path == kSyncPath)
        return sync(parameter(request.target, "c"));
    return deduct(parameter(request.target, "c"), parameter(request.target, "p"));
}

std::optional<int> DepositMachineService::points(const std::string &code) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_points.find(code);
    return found == m_points.end() ? std::nullopt : std::optional<int>(found->second);
}

Reply DepositMachineService::sync(const std::string &code) const
{
    const auto held = points(code);
    if (!held)
        return {200, "error: unknown card"};
    return {200, "ok:" + std::to_string(*held)};
}

Reply DepositMachineService::deduct(const std::string &code, std::string_view pointsText)
{
    const auto wanted = protocol::readInt(pointsText, {1, kMaxPoints});
    if (!wanted)
        return {200, "error: invalid points"};
    const std::lock_guard lock(m_mutex);
    const auto found = m_points.find(code);
    if (found == m_points.end())
        return {200, "error: unknown card"};
    if (found->second < *wanted)
        return {200, "error: saldo te laag (" + std::to_string(found->second) + ")"};
    found->second -= *wanted;
    return {200, "ok:" + std::to_string(found->second)};
}

} // namespace central

namespace central {

DepositListener::DepositListener(DepositAccount account, HttpServerOptions options)
    : m_service(std::move(account)),
      m_server([this](const HttpRequest &request, const std::string &) { return m_service.handle(request); },
               std::move(options))
{
}

std::unique_ptr<DepositListener> DepositListener::start(const protocol::IniFile &deployment, const std::string &host,
                                                        int port, HttpServerOptions options, std::string &error)
{
    auto account = depositAccountOf(deployment);
    if (!account) {
        error = "the deposit service needs [Deposit] User and Password in the deployment file";
        return nullptr;
    }
    std::unique_ptr<DepositListener> listener(new DepositListener(std::move(*account), std::move(options)));
    listener->m_port = listener->m_server.bind(host, port);
    if (listener->m_port < 0) {
        error = "deposit service: " + listener->m_server.error();
        return nullptr;
    }
    DepositListener *self = listener.get();
    listener->m_thread = std::thread([self] { self->m_server.run(); });
    return listener;
}

DepositListener::~DepositListener()
{
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace central
