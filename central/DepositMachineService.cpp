/*
 * Serves two card calls over HTTP behind basic authentication: a balance read and a deduction,
 * with balances held in memory and seeded from the demo deposit cards. handle checks the path, the
 * method and then the credentials, counting failed tries per client address in a GuessLimit,
 * before passing the decoded query values to sync or deduct. The balances and the record of past
 * deductions share one mutex. DepositListener owns the service and an HttpServer whose handler
 * calls it, serving on a thread of its own.
 */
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
constexpr std::size_t kMaxRequestIdLength = 64;
constexpr std::size_t kKeptDeductions = 10000;
constexpr std::string_view kBasicScheme = "Basic";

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
    : m_expectedCredentials(encodeBase64(account.user + ":" + account.password)),
      m_guesses(GuessLimit::Rules{5})
{
    for (const DemoDepositCard &card : demoDepositCards())
        m_points.emplace(std::string(card.code), card.points);
}

// "Basic" (in any case, RFC 7617), blanks, then the credentials.
bool DepositMachineService::authorised(const HttpRequest &request) const
{
    const std::string_view given = request.header("Authorization").value_or("");
    const std::size_t blank = given.find(' ');
    // Only the first blank separates the scheme from the credentials; a header with no blank, or
    // with another scheme, is refused.
    if (blank == std::string_view::npos || !protocol::equalsIgnoringCase(given.substr(0, blank), kBasicScheme))
        return false;
    const std::string credentials = protocol::trimmed(given.substr(blank + 1));
    // CRYPTO_memcmp compares a fixed count without stopping at the first differing byte, so the
    // lengths must be checked equal first.
    return credentials.size() == m_expectedCredentials.size()
        && CRYPTO_memcmp(credentials.data(), m_expectedCredentials.data(), credentials.size()) == 0;
}

Reply DepositMachineService::handle(const HttpRequest &request, const std::string &remote)
{
    const std::string_view path = request.path();
    if (path != kSyncPath && path != kDeductPath)
        return {404, "not found\r\n"};
    // Path and method are checked before the credentials, so a wrong path or method neither needs
    // a password nor counts as a failed try.
    if (request.method != (path == kSyncPath ? "GET" : "POST"))
        return {405, "method not allowed\r\n"};
    // While locked even the right password is refused unchecked (and the try counts).
    if (m_guesses.locked({remote}) || !authorised(request)) {
        m_guesses.failed({remote});
        return {401, "unauthorised\r\n"};
    }
    if (path == kSyncPath)
        return sync(parameter(request.target, "c"));
    return deduct(parameter(request.target, "c"), parameter(request.target, "p"), parameter(request.target, "id"));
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

Reply DepositMachineService::deduct(const std::string &code, std::string_view pointsText, const std::string &requestId)
{
    // A missing or over-long id is refused before anything is recorded, so it takes no place among
    // the kept answers.
    if (requestId.empty() || requestId.size() > kMaxRequestIdLength)
        return {200, "error: invalid request id"};
    // readInt is given the range 1 to kMaxPoints; when it yields nothing, the request is refused.
    const auto wanted = protocol::readInt(pointsText, {1, kMaxPoints});
    if (!wanted)
        return {200, "error: invalid points"};
    const std::lock_guard lock(m_mutex);
    // A request id seen before: its first answer, nothing deducted again.
    if (const auto seen = m_deductions.find(requestId); seen != m_deductions.end())
        return seen->second;
    Reply reply;
    const auto found = m_points.find(code);
    if (found == m_points.end()) {
        reply = {200, "error: unknown card"};
    } else if (found->second < *wanted) {
        reply = {200, "error: saldo te laag (" + std::to_string(found->second) + ")"};
    } else {
        found->second -= *wanted;
        reply = {200, "ok:" + std::to_string(found->second)};
    }
    // Refusals are recorded too, so a repeat of a refused id gets the same refusal.
    m_deductions.emplace(requestId, reply);
    m_deductionOrder.push_back(requestId);
    // Only new ids reach this point, so the deque holds each id once; the 10001st id drops the
    // oldest, after which that oldest id would be booked afresh.
    if (m_deductionOrder.size() > kKeptDeductions) {
        m_deductions.erase(m_deductionOrder.front());
        m_deductionOrder.pop_front();
    }
    return reply;
}

} // namespace central

namespace central {

DepositListener::DepositListener(DepositAccount account, HttpServerOptions options)
    : m_service(std::move(account)),
      m_server([this](const HttpRequest &request, const std::string &remote) { return m_service.handle(request, remote); },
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
    // The raw pointer stays valid after the unique_ptr is returned, because moving the pointer
    // does not move the object.
    listener->m_thread = std::thread([self] { self->m_server.run(); });
    return listener;
}

DepositListener::~DepositListener()
{
    // The server is stopped before the join, which waits for run to return.
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace central
