#include "ServiceClient.h"

#include "DeploymentConfig.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace protocol {
namespace {

using testing::LocalServer;
using testing::RawPeer;
using Kind = ServiceError::Kind;

// Runs the call and returns the kind of ServiceError it raised; fails the test when it succeeds.
template <typename Call>
std::optional<Kind> failureKind(Call call)
{
    try {
        call();
    } catch (const ServiceError &error) {
        return error.kind();
    }
    return std::nullopt;
}

// What the server saw of the last request.
struct SeenRequest {
    std::mutex mutex;
    httplib::Request request;
    int count = 0;

    void record(const httplib::Request &r)
    {
        const std::lock_guard lock(mutex);
        request = r;
        ++count;
    }
};

TEST(ProtocolFormBody, EncodesValuesJoinsLinesAndKeepsSingleLines)
{
    struct Case {
        std::vector<std::string> lines;
        std::string body;
    };
    const Case cases[] = {
        {{}, ""},
        {{"  ID=a b&c  \r\n"}, "ID=a b&c"},            // a single line goes as it stands, trimmed
        {{"{\"error\": \"x=y\"}"}, "{\"error\": \"x=y\"}"}, // the error record is one such line
        {{"A=1", "B=2"}, "A=1&B=2"},
        {{"NAME=Jan de Vries", "CITY=a&b=c%"}, "NAME=Jan+de+Vries&CITY=a%26b%3Dc%25"},
        {{"K=\xE9\x01+", "E="}, "K=%E9%01%2B&E="},        // single-byte text, control and '+'
        {{"K=*-._~", "L=x"}, "K=*-._%7E&L=x"},
        {{"[Receipt]", "Flag=1"}, "[Receipt]&Flag=1"},    // a line without '=' has no value to encode
    };
    for (const Case &c : cases)
        EXPECT_EQ(formBody(c.lines), c.body) << ::testing::PrintToString(c.lines);
}

TEST(ProtocolServiceUrl, JoinsSchemeHostAndPath)
{
    const struct {
        const char *host;
        const char *url;
    } cases[] = {
        {"svc.example:8080", "http://svc.example:8080/SW2012/Card/Card4.dll/?id=ABC"},
        {"https://svc.example:8443", "https://svc.example:8443/SW2012/Card/Card4.dll/?id=ABC"},
        {"HTTPS://svc.example", "HTTPS://svc.example/SW2012/Card/Card4.dll/?id=ABC"},
        {"http://svc.example", "http://svc.example/SW2012/Card/Card4.dll/?id=ABC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(serviceUrl(c.host, "/SW2012/Card/Card4.dll/?id=ABC"), c.url);
}

TEST(ProtocolClientOptions, TakeProxyFromDeployment)
{
    DeploymentConfig config;
    config.proxyHost = "proxy.lan:3128";
    config.proxyUser = "shop";
    config.proxyPassword = "pw";
    config.caFile = "/opt/stampwise/Settings/ca.pem";
    const ClientOptions options = clientOptionsFor(config);
    EXPECT_EQ(options.caFile, "/opt/stampwise/Settings/ca.pem");
    EXPECT_EQ(options.proxy, "proxy.lan:3128");
    EXPECT_EQ(options.proxyUser, "shop");
    EXPECT_EQ(options.proxyPassword, "pw");
    EXPECT_EQ(options.connectTimeoutMs, 5000);
    EXPECT_FALSE(options.followRedirects);
}

class ProtocolClient : public ::testing::Test {
protected:
    LocalServer m_local;
    SeenRequest m_seen;
};

TEST_F(ProtocolClient, GetSendsTheTerminalHeadersAndReturnsTheBodyBytes)
{
    const std::string body("CARDBALANCE=12\r\nNAME=\xE9\0x\r\n", 23);
    m_local.server().Get("/SW2012/Card/Card4.dll/", [&](const httplib::Request &req, httplib::Response &res) {
        m_seen.record(req);
        res.set_content(body, "text/plain");
    });
    m_local.start();

    EXPECT_EQ(ServiceGet(m_local.url("/SW2012/Card/Card4.dll/?id=0A1B")), body);
    const httplib::Request &req = m_seen.request;
    EXPECT_EQ(req.get_header_value("Accept"), "text/html, */*");
    EXPECT_EQ(req.get_header_value("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(req.get_param_value("id"), "0A1B");
}

TEST_F(ProtocolClient, PostIsAnHttp10FormWhoseValuesDecodeBack)
{
    m_local.server().Post("/SW2012/Customer/Customer1.dll/", [&](const httplib::Request &req, httplib::Response &res) {
        m_seen.record(req);
        res.set_content("ok", "text/plain");
    });
    m_local.start();

    const std::vector<std::string> lines{"NAME=Jan de Vries", "STREET=Laan 1&2", "NOTE=50% = half", "CITY=\xE9"};
    EXPECT_EQ(ServicePost(m_local.url("/SW2012/Customer/Customer1.dll/?id=X"), lines), "ok");

    const httplib::Request &req = m_seen.request;
    EXPECT_EQ(req.version, "HTTP/1.0");
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.get_header_value("Accept"), "text/html, */*");
    EXPECT_FALSE(req.has_header("Expect"));
    EXPECT_EQ(req.body, formBody(lines));
    // A standard form decoder gets every value back unchanged.
    EXPECT_EQ(req.get_param_value("NAME"), "Jan de Vries");
    EXPECT_EQ(req.get_param_value("STREET"), "Laan 1&2");
    EXPECT_EQ(req.get_param_value("NOTE"), "50% = half");
    EXPECT_EQ(req.get_param_value("CITY"), "\xE9");
}

TEST_F(ProtocolClient, PostHonoursEmptyBodyCustomTypeAndHeaders)
{
    m_local.server().Post("/p", [&](const httplib::Request &req, httplib::Response &res) {
        m_seen.record(req);
        res.set_content("done", "text/plain");
    });
    m_local.start();

    ClientOptions options;
    options.contentType = "application/json";
    options.extraHeaders = {"X-Card: 123456", "Accept: application/json"};
    options.basicAuthUser = "deposit";
    options.basicAuthPassword = "secret";
    EXPECT_EQ(ServicePost(m_local.url("/p"), {}, options), "done");

    const httplib::Request &req = m_seen.request;
    EXPECT_EQ(req.body, "");
    EXPECT_EQ(req.get_header_value("Content-Length"), "0");
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(req.get_header_value("X-Card"), "123456");
    EXPECT_EQ(req.get_header_value_count("Accept"), 1u); // the caller's Accept replaces the default
    EXPECT_EQ(req.get_header_value("Accept"), "application/json");
    EXPECT_EQ(req.get_header_value("Authorization"), "Basic ZGVwb3NpdDpzZWNyZXQ=");
}

TEST_F(ProtocolClient, RedirectIsAFailureUnlessFollowingWasAskedFor)
{
    std::atomic<int> targetHits{0};
    m_local.server().Get("/old", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/new"); });
    m_local.server().Get("/new", [&](const httplib::Request &, httplib::Response &res) {
        ++targetHits;
        res.set_content("moved here", "text/plain");
    });
    m_local.start();

    try {
        ServiceGet(m_local.url("/old"));
        FAIL() << "a redirect must not be taken for a reply";
    } catch (const ServiceError &error) {
        EXPECT_EQ(error.kind(), Kind::HttpStatus);
        EXPECT_EQ(error.httpStatus(), 302);
    }
    EXPECT_EQ(targetHits, 0);

    ClientOptions follow;
    follow.followRedirects = true;
    EXPECT_EQ(ServiceGet(m_local.url("/old"), follow), "moved here");
    EXPECT_EQ(targetHits, 1);
}

TEST_F(ProtocolClient, CookiesAreKeptWithinOneCall)
{
    m_local.server().Get("/login", [](const httplib::Request &, httplib::Response &res) {
        res.set_header("Set-Cookie", "session=abc; Path=/");
        res.set_redirect("/home");
    });
    m_local.server().Get("/home", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    m_local.start();

    ClientOptions follow;
    follow.followRedirects = true;
    EXPECT_EQ(ServiceGet(m_local.url("/login"), follow), "session=abc");
    // A new call starts without cookies.
    EXPECT_EQ(ServiceGet(m_local.url("/home")), "");
}

TEST_F(ProtocolClient, ErrorStatusRaisesHttpStatusWithTheStatusLine)
{
    m_local.server().Get(R"(/status/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("ERROR=server", "text/plain");
    });
    m_local.start();

    for (const int status : {400, 404, 500, 503}) {
        try {
            ServiceGet(m_local.url("/status/" + std::to_string(status)));
            ADD_FAILURE() << status << " must raise";
        } catch (const ServiceError &error) {
            EXPECT_EQ(error.kind(), Kind::HttpStatus) << status;
            EXPECT_EQ(error.httpStatus(), status);
            EXPECT_NE(std::string(error.what()).find(std::to_string(status)), std::string::npos) << error.what();
        }
    }
}

TEST_F(ProtocolClient, RepliesAreCappedWhetherTheirLengthIsAnnouncedOrNot)
{
    constexpr std::size_t kLimit = 1000;
    m_local.server().Get(R"(/fixed/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    m_local.server().Get(R"(/chunked/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        const std::size_t size = std::stoul(req.matches[1]);
        res.set_chunked_content_provider("text/plain", [size](std::size_t offset, httplib::DataSink &sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            const std::string piece(std::min<std::size_t>(300, size - offset), 'y');
            return sink.write(piece.data(), piece.size());
        });
    });
    m_local.start();

    ClientOptions small;
    small.maxReplyBytes = kLimit;
    EXPECT_EQ(ServiceGet(m_local.url("/fixed/1000"), small).size(), kLimit);
    EXPECT_EQ(ServiceGet(m_local.url("/chunked/1000"), small).size(), kLimit);
    EXPECT_EQ(failureKind([&] { ServiceGet(m_local.url("/fixed/1001"), small); }), Kind::TooLarge);
    EXPECT_EQ(failureKind([&] { ServiceGet(m_local.url("/chunked/1001"), small); }), Kind::TooLarge);
    // The default limit is 16 MiB.
    const std::string justOver = std::to_string(kMaxReplyBytes + 1);
    EXPECT_EQ(failureKind([&] { ServiceGet(m_local.url("/fixed/" + justOver)); }), Kind::TooLarge);
    EXPECT_EQ(failureKind([&] { ServiceGet(m_local.url("/chunked/" + justOver)); }), Kind::TooLarge);
}

TEST_F(ProtocolClient, ProxyGetsTheAbsoluteUrlAndTheChosenSchemeCredentials)
{
    m_local.server().Get(".*", [&](const httplib::Request &req, httplib::Response &res) {
        m_seen.record(req);
        res.set_content("via proxy", "text/plain");
    });
    m_local.start();

    ClientOptions options;
    options.proxy = m_local.host();
    options.proxyUser = "shop";
    options.proxyPassword = "pw:1";
    options.proxyScheme = ProxyScheme::Basic;
    EXPECT_EQ(ServiceGet("http://service.test/SW2012/Card/Card4.dll/?id=1", options), "via proxy");
    EXPECT_EQ(m_seen.request.target, "http://service.test/SW2012/Card/Card4.dll/?id=1");
    EXPECT_EQ(m_seen.request.get_header_value("Proxy-Authorization"), "Basic c2hvcDpwdzox");
}

// Whether the peer can have acted on the request: "not made" against "outcome unknown".
TEST(ProtocolClientFailure, NothingSentWhenNoConnectionWasMade)
{
    const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/x";
    EXPECT_EQ(failureKind([&] { ServiceGet(closed); }), Kind::NotSent);
    EXPECT_EQ(failureKind([&] { ServicePost(closed, {"A=1", "B=2"}); }), Kind::NotSent);
    EXPECT_EQ(failureKind([] { ServiceGet("http://127.0.0.1:99999/x"); }), Kind::NotSent);
    EXPECT_EQ(failureKind([] { ServiceGet("http:///no-host"); }), Kind::NotSent);
}

TEST(ProtocolClientFailure, ConnectTimeOutIsNotSent)
{
    const testing::SilentListener silent;
    ClientOptions options;
    options.connectTimeoutMs = 200;
    EXPECT_EQ(failureKind([&] { ServicePost("http://" + silent.host() + "/book", {"A=1"}, options); }),
              Kind::NotSent);
}

// The overall time-out: a peer that takes the request and never answers cannot hold a call
// for good; whether the request left decides between "not made" and "outcome unknown".
TEST(ProtocolClientFailure, OverallTimeOutIsNoReplyOnceSentAndNotSentBefore)
{
    ClientOptions options;
    options.timeoutMs = 300;

    RawPeer holding(RawPeer::Behaviour::Hold);
    const std::string url = "http://" + holding.host() + "/SW2012/Transact/Transact11.dll?X";
    EXPECT_EQ(failureKind([&] { ServiceGet(url, options); }), Kind::NoReply);
    EXPECT_EQ(failureKind([&] { ServicePost(url, {}, options); }), Kind::NoReply);
    EXPECT_EQ(holding.connections(), 2);

    // Still connecting when the time runs out (the connect time-out alone would wait 5 s).
    const testing::SilentListener silent;
    EXPECT_EQ(failureKind([&] { ServicePost("http://" + silent.host() + "/book", {"A=1"}, options); }),
              Kind::NotSent);
}

TEST(ProtocolClientFailure, ReplyCutShortIsNoReply)
{
    struct Case {
        RawPeer::Behaviour behaviour;
        const char *name;
    };
    const Case cases[] = {
        {RawPeer::Behaviour::CloseAtOnce, "close at once"},
        {RawPeer::Behaviour::CloseAfterRequest, "close after request"},
        {RawPeer::Behaviour::ResetAfterRequest, "reset after request"},
        {RawPeer::Behaviour::HalfHeaders, "half headers"},
        {RawPeer::Behaviour::HalfBody, "half body"},
    };
    for (const Case &c : cases) {
        RawPeer peer(c.behaviour);
        const std::string url = "http://" + peer.host() + "/SW2012/Transact/Transact11.dll?X";
        EXPECT_EQ(failureKind([&] { ServiceGet(url); }), Kind::NoReply) << c.name << " (GET)";
        EXPECT_EQ(failureKind([&] { ServicePost(url, {"AMOUNT=100", "CARD=1"}); }), Kind::NoReply)
            << c.name << " (POST)";
        EXPECT_EQ(peer.connections(), 2) << c.name;
    }
}

} // namespace
} // namespace protocol
