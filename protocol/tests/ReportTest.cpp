#include "ConnectionTest.h"
#include "ErrorReport.h"
#include "Trace.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <regex>

namespace protocol {
namespace {

using testing::LocalServer;
using testing::readFile;
using testing::TempDir;

bool contains(const std::string &text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// --- Trace -----------------------------------------------------------------

class ProtocolTrace : public ::testing::Test {
protected:
    void TearDown() override { configureTrace({}, false); }
    TempDir m_dir;
};

TEST_F(ProtocolTrace, WritesNothingWhenSwitchedOff)
{
    configureTrace(m_dir.file("debug.txt"), false);
    Trace("try login");
    EXPECT_FALSE(testing::fileExists(m_dir.file("debug.txt")));
}

TEST_F(ProtocolTrace, AppendsOneLinePerCallAfterWhatIsThere)
{
    const std::string path = m_dir.file("debug.txt");
    {
        std::ofstream(path) << "earlier line\n";
    }
    configureTrace(path, true, [](const Timestamp &) { return std::string("15-3-2024 9:05:07"); });
    Trace("try login");
    Trace("try post: http://host/SW2012/Settings/settings4.dll/?id=1");
    EXPECT_EQ(readFile(path), "earlier line\n"
                              "15-3-2024 9:05:07 try login\n"
                              "15-3-2024 9:05:07 try post: http://host/SW2012/Settings/settings4.dll/?id=1\n");
}

TEST_F(ProtocolTrace, DefaultMomentIsDayMonthYearTime)
{
    const std::string path = m_dir.file("debug.txt");
    configureTrace(path, true);
    Trace("Login ok");
    EXPECT_TRUE(std::regex_match(readFile(path), std::regex(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d Login ok\n)")))
        << readFile(path);
}

TEST_F(ProtocolTrace, UnwritableFileIsIgnored)
{
    configureTrace(m_dir.file("missing-folder/debug.txt"), true);
    EXPECT_NO_THROW(Trace("BlendTimer.Enabled := True"));
}

// --- Error report ----------------------------------------------------------

TEST(ProtocolErrorRecord, KeepsTheLayoutAndEscapesValues)
{
    EXPECT_EQ(errorRecordJson("Ab1+/Ab1+/Ab1+/Ab1+/Ab", "EAccessViolation Access violation", "300043"),
              R"({"apiKey": "Ab1+/Ab1+/Ab1+/Ab1+/Ab", "attachment": "Ab1+/Ab1+/Ab1+/Ab1+/Ab", )"
              R"("error": "EAccessViolation Access violation", "program": "Stampwise Classic", "project": "300043" })");

    struct Case {
        std::string raw;
        std::string escaped;
    };
    const Case cases[] = {
        {"say \"hi\"", R"(say \"hi\")"},
        {R"(C:\log\x)", R"(C:\\log\\x)"},
        {"a\r\nb\tc", R"(a\r\nb\tc)"},
        {std::string("\x01\x1f\b\f", 4), R"(\u0001\u001f\b\f)"},
        {std::string("nul\0end", 7), R"(nul\u0000end)"},
        {"caf\xE9 /", "caf\xE9 /"}, // bytes of 0x80 and up, and '/', as they are
    };
    for (const Case &c : cases) {
        EXPECT_EQ(jsonEscaped(c.raw), c.escaped);
        EXPECT_TRUE(contains(errorRecordJson("k", c.raw, "p"), "\"error\": \"" + c.escaped + "\", "));
    }
    EXPECT_TRUE(contains(errorRecordJson("k", "e", "12\"34"), R"("project": "12\"34" })"));
}

class ProtocolErrorReport : public ::testing::Test {
protected:
    ErrorReportConfig config(bool enabled)
    {
        ErrorReportConfig c;
        c.programFolder = m_dir.path().string();
        c.serviceHost = m_local.host();
        c.apiKey = "Ab1+/Ab1+/Ab1+/Ab1+/Ab";
        c.enabled = enabled;
        c.clock = [] { return Timestamp{2024, 3, 15, 9, 5, 7, 42}; };
        return c;
    }

    void SetUp() override
    {
        m_local.server().Post("/push/logtoserver.dll", [this](const httplib::Request &req, httplib::Response &res) {
            const std::lock_guard lock(m_mutex);
            m_posts.push_back(req);
            res.set_content("ok", "text/plain");
        });
        m_local.server().Get("/push/ErrorLogServer.dll/posterror",
                             [this](const httplib::Request &req, httplib::Response &res) {
                                 const std::lock_guard lock(m_mutex);
                                 m_gets.push_back(req);
                                 res.set_content("ok", "text/plain");
                             });
        m_local.start();
    }

    std::string logFile() const { return (m_dir.path() / "log" / "20240315090507042.log").string(); }

    TempDir m_dir;
    LocalServer m_local;
    std::mutex m_mutex;
    std::vector<httplib::Request> m_posts;
    std::vector<httplib::Request> m_gets;
};

TEST_F(ProtocolErrorReport, WritesTheLocalLogAndPostsTheRecord)
{
    const std::string error = "EConvertError '12,5' is not a valid \"integer\"\r\nat line 2";
    ReportProgramError(config(true), "300043", error);

    EXPECT_EQ(readFile(logFile()), error + "\n");
    ASSERT_EQ(m_posts.size(), 1u);
    const httplib::Request &post = m_posts.front();
    EXPECT_EQ(post.version, "HTTP/1.0");
    EXPECT_EQ(post.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.body, errorRecordJson("Ab1+/Ab1+/Ab1+/Ab1+/Ab", error, "300043"));
}

TEST_F(ProtocolErrorReport, ProductReportIsAQueryWithTheAccessCode)
{
    ErrorReportConfig c = config(true);
    c.product = "lensreader";
    c.apiKey = "ABCDEFGHIJKLMNO";
    const std::string error = "Access violation & 100% \"odd\"\r\nline=2";
    ReportProgramError(c, "0", error);

    EXPECT_EQ(readFile(logFile()), error + "\n");
    EXPECT_TRUE(m_posts.empty());
    ASSERT_EQ(m_gets.size(), 1u);
    const httplib::Request &get = m_gets.front();
    EXPECT_EQ(get.get_param_value("error"), error);
    EXPECT_EQ(get.get_param_value("project"), "0");
    EXPECT_EQ(get.get_param_value("product"), "lensreader");
    EXPECT_EQ(get.get_param_value("code"), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(get.params.size(), 4u);
    EXPECT_EQ(productErrorQuery("a b", "0", "lensreader", "K"),
              "/push/ErrorLogServer.dll/posterror?error=a+b&project=0&product=lensreader&code=K");
}

TEST_F(ProtocolErrorReport, DisabledReportOnlyWritesTheLocalLog)
{
    configureErrorReport(config(false));
    ReportProgramError("300043", "EAbort stop");
    configureErrorReport({});

    EXPECT_EQ(readFile(logFile()), "EAbort stop\n");
    EXPECT_TRUE(m_posts.empty());
}

TEST_F(ProtocolErrorReport, UnreachableServiceAndSameMillisecondLoseNothing)
{
    ErrorReportConfig c = config(true);
    c.serviceHost = "127.0.0.1:" + std::to_string(testing::closedLoopbackPort());
    EXPECT_NO_THROW(ReportProgramError(c, "300043", "first"));
    EXPECT_NO_THROW(ReportProgramError(c, "300043", "second"));
    EXPECT_EQ(readFile(logFile()), "first\nsecond\n");
}

TEST_F(ProtocolErrorReport, ServiceThatNeverAnswersIsDroppedAfterTheTimeOut)
{
    const testing::RawPeer holding(testing::RawPeer::Behaviour::Hold);
    ErrorReportConfig c = config(true);
    c.serviceHost = holding.host();
    c.timeoutMs = 300;
    EXPECT_NO_THROW(ReportProgramError(c, "300043", "EAccessViolation"));
    EXPECT_EQ(holding.connections(), 1);
    EXPECT_EQ(readFile(logFile()), "EAccessViolation\n");
}

// --- Connectivity test -----------------------------------------------------

TEST(ProtocolProxyScheme, PrefersNtlmThenBasicThenDigest)
{
    struct Case {
        std::vector<std::string> headers;
        std::optional<ProxyScheme> scheme;
    };
    const Case cases[] = {
        {{"Proxy-Authenticate: Digest realm=\"x\"", "Proxy-Authenticate: Basic realm=\"x\"",
          "Proxy-Authenticate: NTLM"},
         ProxyScheme::Ntlm},
        {{"Proxy-Authenticate: Digest realm=\"x\", nonce=\"1\"", "Proxy-Authenticate: Basic realm=\"x\""},
         ProxyScheme::Basic},
        {{"Proxy-Authenticate: Digest realm=\"x\""}, ProxyScheme::Digest},
        {{"proxy-authenticate:   basic realm=x"}, ProxyScheme::Basic},
        {{"Proxy-Authenticate: Negotiate", "Proxy-Authenticate: BasicX"}, std::nullopt},
        {{"WWW-Authenticate: NTLM", "X-Note: Proxy-Authenticate: Basic"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseProxyScheme(c.headers), c.scheme) << ::testing::PrintToString(c.headers);
}

class ProtocolConnectionTest : public ::testing::Test {
protected:
    std::string connTxt() const { return readFile(m_dir.file("conn.txt")); }

    TempDir m_dir;
    LocalServer m_local;
};

TEST_F(ProtocolConnectionTest, FollowsRedirectsAndLogsTheSteps)
{
    m_local.server().Get("/", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/welcome"); });
    m_local.server().Get("/welcome", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("welcome", "text/plain");
    });
    m_local.start();

    EXPECT_TRUE(TestConnection(m_local.host(), {}, m_dir.file("conn.txt")));
    const std::string log = connTxt();
    EXPECT_EQ(log.rfind("Resolving hostname 127.0.0.1.\nConnecting to 127.0.0.1.\nConnected.\n", 0), 0u) << log;
    EXPECT_TRUE(contains(log, "IdHTTP1Redirect\n")) << log;
    EXPECT_TRUE(contains(log, "Disconnected.\n")) << log;
    EXPECT_FALSE(contains(log, "Failed")) << log;
}

TEST_F(ProtocolConnectionTest, FailureIsFalseAndStillLogged)
{
    m_local.server().Get("/", [](const httplib::Request &, httplib::Response &res) { res.status = 503; });
    m_local.start();
    EXPECT_FALSE(TestConnection(m_local.host(), {}, m_dir.file("conn.txt")));
    EXPECT_TRUE(contains(connTxt(), "Failed: HTTP/1.1 503")) << connTxt();

    const std::string closed = "127.0.0.1:" + std::to_string(testing::closedLoopbackPort());
    EXPECT_FALSE(TestConnection(closed, {}, m_dir.file("conn.txt")));
    EXPECT_TRUE(contains(connTxt(), "Connecting to 127.0.0.1.\n")) << connTxt();
    EXPECT_TRUE(contains(connTxt(), "Failed: ")) << connTxt();
}

TEST_F(ProtocolConnectionTest, ServiceThatNeverAnswersFailsAfterTheTimeOut)
{
    const testing::RawPeer holding(testing::RawPeer::Behaviour::Hold);
    ClientOptions options;
    options.timeoutMs = 300;
    EXPECT_FALSE(TestConnection(holding.host(), options, m_dir.file("conn.txt")));
    EXPECT_TRUE(contains(connTxt(), "Failed: ")) << connTxt();
}

// A plain HTTP proxy that wants Basic credentials and offers Digest as well.
class ProtocolProxyConnectionTest : public ProtocolConnectionTest {
protected:
    void SetUp() override
    {
        m_local.server().Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
            const std::lock_guard lock(m_mutex);
            m_targets.push_back(req.target);
            if (req.get_header_value("Proxy-Authorization") != "Basic c2hvcDpzM2NyZXQh") {
                res.status = 407;
                res.set_header("Proxy-Authenticate", "Digest realm=\"shop\", nonce=\"abc\"");
                res.set_header("Proxy-Authenticate", "Basic realm=\"shop\"");
                return;
            }
            res.set_content("root", "text/plain");
        });
        m_local.start();
        m_options.proxy = m_local.host();
        m_options.proxyUser = "shop";
        m_options.proxyPassword = "s3cret!";
    }

    ClientOptions m_options;
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
};

TEST_F(ProtocolProxyConnectionTest, ChoosesTheSchemeFromTheChallengeAndRetriesOnce)
{
    std::optional<ProxyScheme> chosen;
    EXPECT_TRUE(TestConnection("service.test", m_options, m_dir.file("conn.txt"), &chosen));
    EXPECT_EQ(chosen, ProxyScheme::Basic);
    EXPECT_EQ(m_targets, (std::vector<std::string>{"http://service.test/", "http://service.test/"}));

    const std::string log = connTxt();
    EXPECT_TRUE(contains(log, "Resolving hostname service.test.\n")) << log;
    EXPECT_TRUE(contains(log, "IdHTTP1ProxyAuthorization\nIdHTTP1SelectAuthorization\nBasic\n")) << log;
    EXPECT_FALSE(contains(log, "shop")) << log;
    EXPECT_FALSE(contains(log, "s3cret")) << log;
    EXPECT_FALSE(contains(log, "c2hvcDpzM2NyZXQh")) << log;
}

TEST_F(ProtocolProxyConnectionTest, WithoutCredentialsTheChallengeFails)
{
    m_options.proxyUser.clear();
    m_options.proxyPassword.clear();
    EXPECT_FALSE(TestConnection("service.test", m_options, m_dir.file("conn.txt")));
    EXPECT_EQ(m_targets.size(), 1u);
    EXPECT_TRUE(contains(connTxt(), "Failed: HTTP/1.1 407")) << connTxt();
}

} // namespace
} // namespace protocol
