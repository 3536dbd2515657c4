/*
 * Calls the deposit service through injected get and post functions. The constructor puts the
 * account into the client options as basic authentication, SyncDepositCard cuts and stores the
 * card code, and DeductDepositPoints sends that stored code, so a sync must come before a
 * deduction. Every call is traced, and a thrown exception becomes the reply "error".
 */
#include "DepositService.h"

#include "DepositCode.h"

#include <FormEncoding.h>
#include <IniFile.h>
#include <Trace.h>

#include <QUuid>

#include <exception>
#include <utility>

namespace projects::partners {
namespace {

const QString kCallFailed = QStringLiteral("error");

std::string encoded(const QString &text)
{
    return protocol::formUrlEncode(text.toLatin1().toStdString());
}

} // namespace

// Returns no account when the section lacks Host, User or Password, or when Host is empty; an
// empty user or password is still accepted.
std::optional<DepositAccount> depositAccountOf(const protocol::IniFile &deployment)
{
    auto host = deployment.value(kDepositSection, "Host");
    auto user = deployment.value(kDepositSection, "User");
    auto password = deployment.value(kDepositSection, "Password");
    if (!host || host->empty() || !user || !password)
        return std::nullopt;
    return DepositAccount{*host, *user, *password};
}

DepositService::DepositService(DepositAccount account, protocol::ClientOptions client, Get get, Post post)
    : m_account(std::move(account)), m_client(std::move(client)), m_get(std::move(get)), m_post(std::move(post))
{
    m_client.basicAuthUser = m_account.user;
    m_client.basicAuthPassword = m_account.password;
    m_client.contentType = "application/x-www-form-urlencoded";
}

std::string DepositService::syncUrl(const QString &code) const
{
    return protocol::serviceUrl(m_account.host, std::string(kDepositSyncPath) + encoded(code));
}

std::string DepositService::deductUrl(int points, const QString &code, const QString &requestId) const
{
    return protocol::serviceUrl(m_account.host, std::string(kDepositDeductPath) + std::to_string(points)
                                                    + "&c=" + encoded(code) + "&id=" + encoded(requestId));
}

QString DepositService::call(const Get &method, const std::string &url) const
{
    // The URL carries the card code only; the account goes in the authorisation header.
    protocol::Trace("Deposit service: " + url);
    QString reply;
    try {
        reply = QString::fromLatin1(method(url, m_client));
    } catch (const std::exception &e) {
        protocol::Trace(std::string("Deposit service failed: ") + e.what());
        // Callers see the text "error" instead of the exception; since it does not begin with
        // "ok:", depositReplyOk reports failure for it.
        return kCallFailed;
    }
    // Only the first 200 characters of the reply go to the trace.
    protocol::Trace("Deposit service reply: " + reply.left(200).toStdString());
    return reply;
}

QString DepositService::SyncDepositCard(const QString &code)
{
    m_currentCode = cutDepositCode(code);
    return call(m_get, syncUrl(m_currentCode));
}

QString DepositService::DeductDepositPoints(int points)
{
    // A fresh UUID without braces gives each deduction request its own id.
    return call(m_post, deductUrl(points, m_currentCode, QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

} // namespace projects::partners
