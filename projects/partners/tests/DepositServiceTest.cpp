// The deposit-machine calls against the reference service's deposit listener on loopback, with
// real basic authentication.
#include <DepositCode.h>
#include <DepositService.h>
#include <IniFile.h>
#include <RunningDepositService.h>

#include <gtest/gtest.h>

using central::testing::RunningDepositService;
using namespace projects::partners;

namespace {

constexpr char kCode20[] = "90131016001131001077"; // kept as 0131016001131001, card 131001

// GET and POST both go through the protocol client, so basic authentication really reaches the
// listener. The POST body is empty and the second argument is left default.
DepositService serviceFor(const std::string &host, const std::string &password)
{
    return DepositService(
        {host, RunningDepositService::kUser, password}, {},
        [](const std::string &url, const protocol::ClientOptions &options) { return protocol::ServiceGet(url, options); },
        [](const std::string &url, const protocol::ClientOptions &options) {
            return protocol::ServicePost(url, {}, options);
        });
}

} // namespace

// Sync cuts the 20-character code before keeping it and answers "ok:" with the balance, 400 here.
// Deducting 150 leaves 250 in both the reply and the listener's own count.
TEST(DepositService, SyncThenDeductWithTheAccount)
{
    RunningDepositService deposit;
    DepositService service = serviceFor(deposit.host(), RunningDepositService::kPassword);

    const QString synced = service.SyncDepositCard(QString::fromLatin1(kCode20));
    EXPECT_EQ(synced, QStringLiteral("ok:400"));
    EXPECT_EQ(service.currentCode(), QStringLiteral("0131016001131001"));
    EXPECT_EQ(depositCardNumber(service.currentCode()), QStringLiteral("131001"));

    EXPECT_EQ(service.DeductDepositPoints(150), QStringLiteral("ok:250"));
    EXPECT_EQ(deposit.points("0131016001131001"), 250);
    // More than the card holds: the service's refusal text, nothing deducted.
    const QString refused = service.DeductDepositPoints(251);
    EXPECT_FALSE(depositReplyOk(refused));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("error")));
    EXPECT_EQ(deposit.points("0131016001131001"), 250);
}

TEST(DepositService, FailuresReadAsError)
{
    RunningDepositService deposit;
    // A wrong password: the service answers 401 and the call reads "error".
    DepositService wrong = serviceFor(deposit.host(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(wrong.SyncDepositCard(QString::fromLatin1(kCode20)), QStringLiteral("error"));
    EXPECT_EQ(wrong.DeductDepositPoints(1), QStringLiteral("error"));
    // Both calls fail, yet both reached the listener: two requests are counted and the balance
    // stays at 400.
    EXPECT_EQ(deposit.points("0131016001131001"), 400);
    EXPECT_EQ(deposit.requests(), 2);

    // Nobody listening.
    DepositService unreachable = serviceFor("127.0.0.1:1", RunningDepositService::kPassword);
    EXPECT_EQ(unreachable.SyncDepositCard(QStringLiteral("1234")), QStringLiteral("error"));
}

TEST(DepositService, CodeCannotAddParameters)
{
    // The empty client callables are never called, because only the URL builders run. Code and id
    // are percent-encoded, so '&' and '=' inside them cannot start a second query parameter:
    // "1&p=999" stays one value of c.
    DepositService service({"127.0.0.1:9", "u", "p"}, {}, {}, {});
    EXPECT_EQ(service.syncUrl(QStringLiteral("1&p=999")),
              "http://127.0.0.1:9/webservices/ssl/tomra.dll/getBalanceAndSyncNAW?c=1%26p%3D999");
    EXPECT_EQ(service.deductUrl(12, QStringLiteral("0131016001131001"), QStringLiteral("r&1")),
              "http://127.0.0.1:9/webservices/ssl/tomra.dll/deductpoints?p=12&c=0131016001131001&id=r%261");
}

TEST(DepositService, AccountFromTheDeploymentFile)
{
    // Without a Password key there is no account, even though Host and User are present.
    EXPECT_FALSE(depositAccountOf(protocol::IniFile::parse("[Deposit]\nHost=h\nUser=u\n")));
    const auto account = depositAccountOf(protocol::IniFile::parse("[Deposit]\nHost=h:1\nUser=u\nPassword=p\n"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->host, "h:1");
    EXPECT_EQ(account->user, "u");
    EXPECT_EQ(account->password, "p");
}
