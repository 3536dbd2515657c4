// Mails from the terminal's client through the reference service to a local SMTP sink.
#include <MailService.h>
#include <TemplateMail.h>

#include <BarcodeHelper.h>
#include <Database.h>
#include <DeploymentConfig.h>
#include <RunningCentral.h>
#include <SmtpSink.h>

#include <QByteArray>

#include <gtest/gtest.h>

using central::testing::RunningCentral;
using central::testing::SmtpSink;
using customers::mail::MailRequest;
using customers::mail::MailService;

namespace {

MailService serviceFor(const RunningCentral &central)
{
    // Each client is keyed with the running central's own constants, so both sides scramble alike;
    // options stay default.
    return MailService(central.host(), protocol::Scrambler(RunningCentral::kConstants), {}, 5000);
}

std::vector<std::string> outboxStatuses(const RunningCentral &central)
{
    central::Database db(central.databasePath());
    // Rows in id order, read straight from the central's database, so the check sees what the
    // service recorded independently of its reply.
    auto rows = db.prepare("SELECT status FROM mail_outbox ORDER BY id");
    std::vector<std::string> statuses;
    while (rows.step())
        statuses.push_back(rows.text(0));
    return statuses;
}

std::string barcodeOf(const RunningCentral &central, const char *card, const char *project)
{
    const auto config = std::get<protocol::DeploymentConfig>(protocol::parseDeploymentConfig(central.deploymentText(), "t"));
    return *terminal::BarcodeHelper::fromDeployment(config).encode(card, project);
}

MailRequest order()
{
    return {QStringLiteral("Caf\u00e9 Noord"), QStringLiteral("orders@example.org"), QStringLiteral("Dealtree"),
            QStringLiteral("operator@example.org"), QStringLiteral("Bestelling punten"),
            QStringLiteral("15-12-2026 11:05<br />Aantal punten: 500")};
}

} // namespace

TEST(MailService, TemplateMailReachesTheRelayAsWritten)
{
    SmtpSink sink;
    // The sink's port is passed as the central's relay; the tests that construct the central
    // without it have no relay.
    RunningCentral central(sink.port());
    ASSERT_TRUE(serviceFor(central).SendTemplateMail(order()));

    const auto received = sink.waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, "orders@example.org");
    EXPECT_EQ(received[0].recipients, std::vector<std::string>{"operator@example.org"});
    const std::string &content = received[0].content;
    EXPECT_NE(content.find("Subject: Bestelling punten"), std::string::npos);
    EXPECT_NE(content.find("To: Dealtree <operator@example.org>"), std::string::npos);
    // Headers end at the first blank line; what follows is the body, still base64 as the client
    // sent it, so decoding gives the HTML text back.
    const std::size_t bodyStart = content.find("\r\n\r\n");
    ASSERT_NE(bodyStart, std::string::npos);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(content.substr(bodyStart + 4))).toStdString(),
              "15-12-2026 11:05<br />Aantal punten: 500");
    // Relay delivery and the outbox update happen after the call returns, so the status is polled
    // up to 100 times at 50 ms, about five seconds, before the final check.
    for (int i = 0; i < 100 && outboxStatuses(central) != std::vector<std::string>{"sent"}; ++i)
        usleep(50000);
    EXPECT_EQ(outboxStatuses(central), std::vector<std::string>{"sent"});
}

TEST(MailService, HeaderThatWouldAddALineIsRefusedAndNothingGoesOut)
{
    SmtpSink sink;
    RunningCentral central(sink.port());
    MailRequest mail = order();
    mail.subject = QStringLiteral("Order\r\nBcc: everyone@example.org");
    // The whole mail is refused, so neither an outbox row nor an SMTP message exists afterwards.
    EXPECT_FALSE(serviceFor(central).SendTemplateMail(mail));
    EXPECT_TRUE(outboxStatuses(central).empty());
    EXPECT_TRUE(sink.messages().empty());
}

TEST(MailService, WithoutARelayTheOutboxIsTheRecord)
{
    RunningCentral central;
    ASSERT_TRUE(serviceFor(central).SendTemplateMail(order()));
    // With no relay the call still succeeds and the row stays queued.
    EXPECT_EQ(outboxStatuses(central), std::vector<std::string>{"queued"});
}

TEST(MailService, FailedCallIsFalse)
{
    RunningCentral central;
    const std::string host = central.host();
    // Stopping the central leaves its address with nothing listening, so the call must return
    // false rather than throw.
    central.stop();
    EXPECT_FALSE(MailService(host, protocol::Scrambler(RunningCentral::kConstants), {}, 2000).SendTemplateMail(order()));
}

TEST(MailService, AppDataGoesToTheCardHoldersAddress)
{
    SmtpSink sink;
    RunningCentral central(sink.port());
    const MailService service = serviceFor(central);
    // Success is the raw reply including its CR LF; the barcode's project must match the card's
    // and the card must have a customer.
    EXPECT_EQ(service.sendAppData(barcodeOf(central, "100001", "220100")), "ok\r\n");
    // A card of another project under that number, and a card without customer, get no mail.
    EXPECT_NE(service.sendAppData(barcodeOf(central, "100001", "220200")), "ok\r\n");
    EXPECT_NE(service.sendAppData(barcodeOf(central, "100002", "220100")), "ok\r\n");

    // Only the first barcode produced a message.
    const auto received = sink.waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].recipients, std::vector<std::string>{"jan.devries@example.com"});
    EXPECT_NE(received[0].content.find("Subject: Stampwise app"), std::string::npos);
}
