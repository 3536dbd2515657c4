// The terminal's own client against the service over HTTPS, with certificates made for the test.
#include "CentralTestSupport.h"
#include "TestCertificates.h"

#include "ConnectionTest.h"
#include "ReplyList.h"
#include "ServiceClient.h"
#include "TokenForms.h"

#include <httplib.h>

#include <gtest/gtest.h>


using namespace central;
using namespace central::testing;

namespace {

// The service paths the lookup and booking targets start with. The scrambled token is appended to
// each.
constexpr const char *kCardPath = "/SW2012/Card/Card4.dll/?id=";
constexpr const char *kTransactPath = "/SW2012/Transact/Transact11.dll?";

// Built from the same constants as config.scrambler in SetUp. Tokens made here therefore decode at
// the service, and reply fields unscramble here.
const protocol::Scrambler scrambler(kConstants);

// Each test gets a fresh temporary directory and certificates made in it, plus a seeded service
// that serves TLS with them on the port it reports.
class TlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The certificates have to exist as files before TlsContext::load, which reads them by
        // path.
        m_files = makeTestCertificates(m_dir.path().string());
        ServiceConfig config;
        config.scrambler = kConstants;
        // The service runs on the same fixed clock the tokens are stamped with, so every token
        // built here carries the service's own date.
        config.clock = fixedNow;
        HttpServerOptions options = serverOptions();
        auto tls = TlsContext::load(m_files.certificateFile, m_files.keyFile);
        // On failure the variant holds the error text, which is streamed into the message. ASSERT
        // returns from SetUp, so no service is built.
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const TlsContext>>(tls)) << std::get<std::string>(tls);
        options.tls = std::get<std::shared_ptr<const TlsContext>>(tls);
        m_service = std::make_unique<SeededService>(m_dir.file("central.db"), config, options);
        m_port = m_service->port();
    }

    // Called from SetUp, where virtual dispatch already reaches TlsSlowClientTest's override. The
    // default is a default-constructed set of options.
    virtual HttpServerOptions serverOptions() const { return {}; }

    // Keep the IP literal: the refusal test shows "localhost" is a name the certificate does not
    // carry.
    std::string host() const { return "https://127.0.0.1:" + std::to_string(m_port); }

    // The options a terminal with CaFile in its deployment uses.
    protocol::ClientOptions trusting() const
    {
        protocol::ClientOptions options;
        options.caFile = m_files.caFile;
        return options;
    }

    // A lookup of card 100001 with no card code, stamped fixedNow. The seeded card answers with
    // balance 1250.
    static std::string lookupTarget()
    {
        return kCardPath
            + protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", "100001", protocol::kNoCardCode);
    }

    std::string lookupUrl(const std::string &serviceHost) const
    {
        return protocol::serviceUrl(serviceHost, lookupTarget());
    }

    // Booking 1250 on a card with balance 1250. Each call builds a new token; the first test shows
    // the balance then reads 1262.
    std::string bookingUrl(const std::string &serviceHost) const
    {
        BlockSpec purchase;
        purchase.value = 1250;
        purchase.balance = 1250;
        const std::string token = protocol::bookingStampedBlock(scrambler, fixedNow(), blockText(purchase));
        return protocol::serviceUrl(serviceHost, kTransactPath + token);
    }

    // Reads the balance back over the trusted HTTPS client. Tests use it to show whether a booking
    // reached the service.
    std::string balance()
    {
        return protocol::ParseReply(protocol::ServiceGet(lookupUrl(host()), trusting()))
            .unscrambled("CARDBALANCE", scrambler);
    }

    // Declared before m_service, so m_service is destroyed first while the directory holding
    // central.db still exists.
    TempDir m_dir;
    TestCertificates m_files;
    std::unique_ptr<SeededService> m_service;
    int m_port = 0;
};

TEST_F(TlsTest, lookupAndBookingOverHttpsWithThePrivateCa)
{
    // TestConnection writes its outcome to conn.txt as well as returning it.
    EXPECT_TRUE(protocol::TestConnection(host(), trusting(), m_dir.file("conn.txt")));

    const protocol::ReplyList card = protocol::ParseReply(protocol::ServiceGet(lookupUrl(host()), trusting()));
    ASSERT_FALSE(protocol::IsErrorReply(card)) << card.text();
    EXPECT_EQ(card.unscrambled("CARDCARDNBR", scrambler), "100001");
    EXPECT_EQ(card.unscrambled("CARDBALANCE", scrambler), "1250");

    // The reply reports BOOKED=12, and 1250 + 12 gives the new balance 1262, which the next lookup
    // confirms.
    EXPECT_EQ(protocol::trimmed(protocol::ServicePost(bookingUrl(host()), {}, trusting())), "SUCCESS=1262;BOOKED=12");
    EXPECT_EQ(balance(), "1262");
}

// Other clients keep their connection: requests one after another on one TLS session.
TEST_F(TlsTest, keptConnectionServesOneRequestAfterAnother)
{
    httplib::SSLClient client("127.0.0.1", m_port);
    client.set_ca_cert_path(m_files.caFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_keep_alive(true);
    int connections = 0;
    // The callback runs once per new socket. Three GETs counting a single socket show the TLS
    // session was reused.
    client.set_socket_options([&connections](socket_t) { ++connections; });
    for (int i = 0; i < 3; ++i) {
        const auto result = client.Get(lookupTarget());
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(protocol::ParseReply(result->body).unscrambled("CARDBALANCE", scrambler), "1250");
    }
    EXPECT_EQ(connections, 1);
}

// A client that cannot check the service's certificate sends nothing: the booking never reaches
// the service, and the call reports NotSent (nothing to look up afterwards).
TEST_F(TlsTest, uncheckedServiceIsRefusedBeforeAnythingIsSent)
{
    const struct {
        const char *label;
        std::string host;
        protocol::ClientOptions options;
    } cases[] = {
        {"without the private CA", host(), protocol::ClientOptions{}},
        {"a name the certificate does not carry", "https://localhost:" + std::to_string(m_port), trusting()},
    };
    for (const auto &c : cases) {
        try {
            // Either case must throw before sending, so reaching the next line is a failure.
            protocol::ServicePost(bookingUrl(c.host), {}, c.options);
            ADD_FAILURE() << c.label << ": the call went through";
        } catch (const protocol::ServiceError &error) {
            EXPECT_EQ(error.kind(), protocol::ServiceError::Kind::NotSent) << c.label << ": " << error.what();
        }
    }
    // The same refusal seen through TestConnection: it returns false and leaves a "Failed: " line
    // in conn.txt.
    EXPECT_FALSE(protocol::TestConnection(host(), protocol::ClientOptions{}, m_dir.file("conn.txt")));
    EXPECT_NE(protocol::testing::readFile(m_dir.file("conn.txt")).find("Failed: "), std::string::npos);
    // An unchanged 1250 shows neither refused booking was booked.
    EXPECT_EQ(balance(), "1250");
}

// Plain HTTP on the TLS port is dropped, and over TLS the size limits answer as they do in plain.
TEST_F(TlsTest, faultyRequestsAreRefusedAndTheServiceGoesOn)
{
    // A host without the https scheme, aimed at the TLS port. Only the exception type is checked,
    // not its kind.
    EXPECT_THROW(protocol::ServicePost(bookingUrl("127.0.0.1:" + std::to_string(m_port)), {}, trusting()),
                 protocol::ServiceError);

    protocol::ClientOptions oversized = trusting();
    // A single 32 KiB header line, which the service refuses with 431 just as it does over plain
    // HTTP.
    oversized.extraHeaders.push_back("X-Filler: " + std::string(32 * 1024, 'x'));
    try {
        protocol::ServiceGet(lookupUrl(host()), oversized);
        ADD_FAILURE() << "an oversized head was answered";
    } catch (const protocol::ServiceError &error) {
        EXPECT_EQ(error.httpStatus(), 431) << error.what();
    }
    // Both faults left the service answering and the balance untouched.
    EXPECT_EQ(balance(), "1250");
}

// A short request deadline and a long idle time: the handshake runs on the request deadline.
class TlsSlowClientTest : public TlsTest {
protected:
    // One worker and a 300 ms deadline. A stalled handshake that kept the worker past the deadline
    // would block the balance lookup behind it.
    HttpServerOptions serverOptions() const override
    {
        HttpServerOptions options;
        options.requestDeadline = std::chrono::milliseconds(300);
        options.idleTimeout = std::chrono::minutes(5);
        options.workers = 1;
        return options;
    }
};

TEST_F(TlsSlowClientTest, stalledHandshakesAreCutOffAndHoldNobodyUp)
{
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 4; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(m_port));
        // The first bytes of a ClientHello record, then nothing.
        ASSERT_TRUE(stalled.back()->send(std::string("\x16\x03\x01\x02\x00\x01", 6)));
    }
    // This must be answered while all four handshakes are still open and silent.
    EXPECT_EQ(balance(), "1250") << "answered while four handshakes stall";
    for (auto &connection : stalled) {
        // An empty read plus a peer close means the service dropped the connection without writing
        // any plain-text error.
        EXPECT_EQ(connection->receive(), "") << "no answer in plain text";
        EXPECT_TRUE(connection->closedByPeer());
    }
}

} // namespace
