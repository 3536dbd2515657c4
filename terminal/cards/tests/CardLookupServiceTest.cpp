/*
 * Integration tests that run CardLookupService against a RunningCentral. One central is shared by
 * the fixture's tests, and the two stopped-service tests start their own. Each test builds a
 * service from the central's parsed deployment, fetches by project and request, and for card
 * replies decodes the reply with readCardRecord and the service's scrambler. The tests cover the
 * seeded cards, holder and parent fields, the error codes for unknown and foreign cards, tracing
 * in diagnostic mode, and failures that come back as response kinds.
 */
#include <CardLookupService.h>

#include <DeploymentConfig.h>
#include <RunningCentral.h>
#include <TestSupport.h>
#include <Trace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace terminal;
using central::testing::RunningCentral;

namespace {

protocol::DeploymentConfig deploymentOf(const RunningCentral &central)
{
    // The second argument is the name the parser is given for the text.
    auto parsed = protocol::parseDeploymentConfig(central.deploymentText(), "Deployment.ini");
    // std::get throws std::bad_variant_access if parsing yields the other alternative, so a
    // deployment that does not parse fails the test at once.
    return std::get<protocol::DeploymentConfig>(parsed);
}

class CardLookupServiceTest : public ::testing::Test {
protected:
    // Starts one central for the whole suite, shared by every TEST_F through s_central.
    static void SetUpTestSuite() { s_central = new RunningCentral; }
    static void TearDownTestSuite()
    {
        delete s_central;
        // Reset after deletion so the static pointer does not dangle between suites.
        s_central = nullptr;
    }

    CardLookupService service() const
    {
        // Builds a fresh service per call from the running central's deployment with default
        // client options.
        return CardLookupService::fromDeployment(deploymentOf(*s_central), protocol::ClientOptions{});
    }
    CardRecord read(const CardLookupResponse &response) const
    {
        // Project 220100 with useParentAccount set, so parent card number and name are filled for
        // the parent test.
        CardReadOptions options;
        options.projectCode = "220100";
        options.useParentAccount = true;
        // Decoding uses the scrambler of a service built from the same deployment as the one that
        // fetched.
        return readCardRecord(response.reply, service().scrambler(), options);
    }

    static RunningCentral *s_central;
};

RunningCentral *CardLookupServiceTest::s_central = nullptr;

} // namespace

TEST_F(CardLookupServiceTest, ReadsEverySeededCardKindByItsCode)
{
    struct Expected {
        const char *code;
        int number;
        int type;
        bool holder;
        int balance;
    } const cards[] = {
        {"2201000001", 100001, kLoyaltyCard, true, 1250}, {"2201000002", 100002, kLoyaltyCard, false, 40},
        {"2201000003", 100003, kLoyaltyCard, true, 300},  {"2201000004", 100004, kLoyaltyCard, true, 75},
        {"2201000005", 100005, kMasterCard, false, 0},    {"2201000006", 100006, kCompanyCard, true, 5000},
        {"2201000007", 100007, kGiftCard, false, 0},      {"2201000008", 100008, kGiftCard, false, 0},
        {"2201000009", 100009, kGiftCard, false, 2500},   {"2201000010", 100010, kGiftCard, false, 2000},
        {"2201000011", 100011, kLoyaltyCard, true, 80},   {"88001", 1000012, kLoyaltyCard, true, 500},
    };
    const CardLookupService lookups = service();
    for (const Expected &expected : cards) {
        SCOPED_TRACE(expected.code);
        // Card number "000000" asks for a lookup by code. The last argument is the diagnostic flag
        // that the trace test turns on.
        const CardLookupResponse response = lookups.fetch("220100", {"220100", "000000", expected.code}, false);
        // ASSERT ends this row when the reply is not a card, printing failureText, since reading a
        // non-card reply would test nothing.
        ASSERT_EQ(response.kind, CardLookupResponse::Kind::Card) << response.failureText.toStdString();
        const CardRecord card = read(response);
        EXPECT_EQ(card.CardNumber, expected.number);
        EXPECT_EQ(card.CardType, expected.type);
        EXPECT_EQ(!card.HasNoCustomer, expected.holder);
        EXPECT_EQ(card.Balance, expected.balance);
    }
}

TEST_F(CardLookupServiceTest, ReadsHolderBlockAndParentFields)
{
    const CardLookupService lookups = service();
    // Looks up by card number with a code of ten zeros.
    const CardRecord jan = read(lookups.fetch("220100", {"220100", "100001", "0000000000"}, false));
    ASSERT_TRUE(jan.customer);
    EXPECT_EQ(welcomeName(*jan.customer), QStringLiteral("Jan de Vries"));
    EXPECT_EQ(jan.customer->birthDate, QStringLiteral("14-03-1985"));
    EXPECT_TRUE(read(lookups.fetch("220100", {"220100", "100003", "0000000000"}, false)).Blacklisted);
    EXPECT_TRUE(read(lookups.fetch("220100", {"220100", "100004", "0000000000"}, false)).anonymous);
    const CardRecord anna = read(lookups.fetch("220100", {"220100", "100011", "0000000000"}, false));
    // Card 100011 has parent 100001, and the parent's holder name is carried over.
    EXPECT_EQ(anna.ParentCardNumber, 100001);
    EXPECT_EQ(anna.parentCardName, QStringLiteral("Jan de Vries"));
}

TEST_F(CardLookupServiceTest, UnknownCardsAndCardsOfAnotherProjectAreErrorReplies)
{
    const CardLookupService lookups = service();
    CardLookupResponse unknown = lookups.fetch("220100", {"220100", "000000", "9999999999"}, false);
    EXPECT_EQ(unknown.kind, CardLookupResponse::Kind::ErrorReply);
    // 1006 is returned for an unknown code.
    EXPECT_EQ(unknown.errorCode, "1006");
    const CardLookupResponse other = lookups.fetch("220100", {"220100", "000000", "2202000001"}, false);
    EXPECT_EQ(other.kind, CardLookupResponse::Kind::ErrorReply);
    // 1007 is returned for a card of project 220200 looked up under 220100.
    EXPECT_EQ(other.errorCode, "1007");
}

TEST_F(CardLookupServiceTest, DiagnosticModeTracesTheUrlAndTheReply)
{
    const std::filesystem::path trace = std::filesystem::temp_directory_path() / "terminal_cards_trace.txt";
    // Removes any file left by an earlier run, so matches can only come from this test.
    std::filesystem::remove(trace);
    protocol::configureTrace(trace.string(), true);
    const CardLookupService lookups = service();
    const std::string url = lookups.url("220100", {"220100", "100001", "0000000000"});
    // rfind with start position 0 matches only at the front, so this checks that the URL begins
    // with that prefix.
    EXPECT_EQ(url.rfind("http://" + s_central->host() + "/SW2012/Card/Card4.dll/?id=", 0), 0u) << url;
    lookups.fetch("220100", {"220100", "100002", "0000000000"}, false);
    // Only this fetch passes true; the check below expects the URL exactly once, since its first
    // and last positions must be equal.
    lookups.fetch("220100", {"220100", "100001", "0000000000"}, true);
    // Tracing is turned off before the file is read.
    protocol::configureTrace({}, false);
    std::ifstream file(trace);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("/SW2012/Card/Card4.dll/?id="), std::string::npos);
    EXPECT_NE(text.str().find("CARDCARDNBR="), std::string::npos);
    // Only the lookup made in diagnostic mode is traced.
    EXPECT_EQ(text.str().find("/SW2012/Card/Card4.dll/?id="), text.str().rfind("/SW2012/Card/Card4.dll/?id="));
    std::filesystem::remove(trace);
}

TEST(CardLookupServiceStopped, AStoppedServiceIsAFailedCallNotAnException)
{
    RunningCentral central;
    const auto config = deploymentOf(central);
    // The deployment is taken while the central runs, and the central is then stopped, so the
    // service points at a host that no longer listens.
    central.stop();
    const CardLookupService lookups = CardLookupService::fromDeployment(config, protocol::ClientOptions{});
    const CardLookupResponse response = lookups.fetch("220100", {"220100", "100001", "0000000000"}, false);
    EXPECT_EQ(response.kind, CardLookupResponse::Kind::Failed);
    EXPECT_EQ(response.failure, protocol::ServiceError::Kind::NotSent);
    // The failure comes back as a Failed response with NotSent and readable text, not as an
    // exception.
    EXPECT_FALSE(response.failureText.isEmpty());
}

TEST(CardLookupServiceStopped, AServiceThatNeverAnswersFailsWithNoReplyAfterTheLookupTimeOut)
{
    // A peer with Hold behaviour takes the connection and never answers; its host replaces the
    // service host in the deployment.
    const protocol::testing::RawPeer holding(protocol::testing::RawPeer::Behaviour::Hold);
    RunningCentral central; // for its deployment; the holding peer stands in for its host
    auto config = deploymentOf(central);
    config.serviceHost = holding.host();
    // The third argument, 1000, is the lookup time-out; the test expects NoReply and exactly one
    // connection, so nothing is retried.
    const CardLookupService lookups = CardLookupService::fromDeployment(config, protocol::ClientOptions{}, 1000);
    const CardLookupResponse response = lookups.fetch("220100", {"220100", "100001", "0000000000"}, false);
    EXPECT_EQ(response.kind, CardLookupResponse::Kind::Failed);
    EXPECT_EQ(response.failure, protocol::ServiceError::Kind::NoReply);
    EXPECT_EQ(holding.connections(), 1);
}
