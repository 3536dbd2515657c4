#pragma once

#include <ServiceClient.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {
class IniFile;
}

namespace projects::partners {

inline constexpr std::string_view kDepositSyncPath = "/webservices/ssl/tomra.dll/getBalanceAndSyncNAW?c=";
inline constexpr std::string_view kDepositDeductPath = "/webservices/ssl/tomra.dll/deductpoints?p=";
inline constexpr char kDepositSection[] = "Deposit";

// [Deposit] of Deployment.ini: the deposit service's host and its basic-authentication account.
// Only ever sent to that host; never traced.
struct DepositAccount {
    std::string host; // host[:port], http://... or https://...
    std::string user;
    std::string password;
};

// The account when Host, User and Password are all present; nothing otherwise.
std::optional<DepositAccount> depositAccountOf(const protocol::IniFile &deployment);

// The two deposit-machine calls. Each returns the whole reply body, or "error" when the call
// failed in any way. The synchronised code is kept for the deduction that may follow. The
// deduction is a POST with a request id of its own, which the service books once.
class DepositService {
public:
    // Runs one GET, or one POST without body, (URL, options) and returns the body; throws on
    // failure. The service-call wait around protocol::ServiceGet / ServicePost in the program.
    using Get = std::function<std::string(const std::string &url, const protocol::ClientOptions &options)>;
    using Post = Get;

    DepositService(DepositAccount account, protocol::ClientOptions client, Get get, Post post);

    QString SyncDepositCard(const QString &code);
    QString DeductDepositPoints(int points);
    // The code the last synchronisation kept (cut to 16 characters).
    const QString &currentCode() const { return m_currentCode; }

    // The URLs of the two calls (the code, points and request id URL-encoded).
    std::string syncUrl(const QString &code) const;
    std::string deductUrl(int points, const QString &code, const QString &requestId) const;

private:
    QString call(const Get &method, const std::string &url) const;

    DepositAccount m_account;
    protocol::ClientOptions m_client;
    Get m_get;
    Post m_post;
    QString m_currentCode;
};

} // namespace projects::partners
