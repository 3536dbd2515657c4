/*
 * Tests LoadSettings through ScriptedTransport, which records the URL and lines it was posted and
 * then replies with a fixed string or throws. The fixture's environment fixes the host, clock,
 * program version and a trace sink over a temporary program folder. With these, each test checks
 * one step: the invalid-project gate before any call, the scrambled terminal block in the id, the
 * language of the 1025 failure text, tracing switched by [Debug] Debug=1, and re-applying the file
 * over current settings.
 */
#include "LoadSettings.h"
#include "SettingsTestSupport.h"

#include <Checksums.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace terminal {
namespace {

using testing::ProgramFolderFixture;
using testing::testScrambler;

// Answers the settings call with a fixed reply, or raises, and keeps what it was given.
class ScriptedTransport : public SettingsTransport {
public:
    std::string reply;
    std::string failure; // raised when not empty
    int calls = 0;
    std::string url;
    // The file's lines as LoadSettings handed them over, in order.
    std::vector<std::string> lines;

    // Records the call before it may throw, so a test can still inspect the URL and lines of a
    // failed call.
    std::string post(const std::string &u, const std::vector<std::string> &l) override
    {
        ++calls;
        url = u;
        lines = l;
        if (!failure.empty())
            throw std::runtime_error(failure);
        return reply;
    }
};

class LoadSettingsTest : public ::testing::Test {
protected:
    SettingsEnvironment environment()
    {
        // Settings are read from m_folder. A test that needs another folder replaces env.folder
        // after this call.
        SettingsEnvironment env{ProgramFolder(m_folder.root()), testScrambler()};
        env.serviceHost = "service.test:8080";
        env.transport = m_transport;
        env.clock = [] { return protocol::Timestamp{2024, 3, 15, 9, 5, 7}; };
        // Lines arrive here only when the settings file turns tracing on.
        env.trace = [this](const std::string &line) { m_trace.push_back(line); };
        env.programVersion = "1.0.0.1";
        return env;
    }

    LoadSettingsResult load(bool reapply = false, TerminalSettings current = {})
    {
        // reapply defaults to false and current to empty settings, which is a first load.
        return LoadSettings(current, environment(), reapply);
    }

    ProgramFolderFixture m_folder;
    // Shared into every environment, so calls made inside LoadSettings can be inspected here
    // afterwards.
    std::shared_ptr<ScriptedTransport> m_transport = std::make_shared<ScriptedTransport>();
    std::vector<std::string> m_trace;
};

TEST_F(LoadSettingsTest, InvalidProjectWithoutFileOrWithBadCodes)
{
    // nullptr means no file at all. The other entries lack a code, have a 5- or 7-digit project
    // code, or have an 8-character terminal code, and each of them is refused.
    const char *files[] = {
        nullptr,
        "TerminalCode=SHOP00001\n",
        "ProjectCode=12102\nTerminalCode=SHOP00001\n",
        "ProjectCode=1210240\nTerminalCode=SHOP00001\n",
        "ProjectCode=121024\nTerminalCode=SHOP0001\n",
        "ProjectCode=121024\n",
    };
    for (const char *text : files) {
        SCOPED_TRACE(text ? text : "no file");
        ProgramFolderFixture folder;
        // Each case gets its own fresh folder, so a file never carries over to the next case.
        if (text)
            folder.writeSettings(text);
        SettingsEnvironment env = environment();
        env.folder = ProgramFolder(folder.root());
        const LoadSettingsResult result = LoadSettings({}, env, false);
        EXPECT_EQ(result.status, LoadSettingsResult::Status::InvalidProject);
        EXPECT_EQ(result.message, QStringLiteral("Invalid project.\r\nStampwise will be terminated."));
    }
    // The project is rejected before the transport is touched.
    EXPECT_EQ(m_transport->calls, 0) << "no settings call for an invalid project";
}

TEST_F(LoadSettingsTest, CallsTheSettingsServiceWithTheStampedTerminalBlock)
{
    // Debug=1 under [Debug] turns tracing on, so the first trace line is the posted URL.
    m_folder.writeSettings("ProjectCode=121024\r\nTerminalCode=SHOP00001\r\n[Debug]\r\nDebug=1\r\n");
    m_transport->reply = "version=4\r\nName=Bakkerij\r\nissingleorg=1\r\nLanguageId=0\r\n";
    const LoadSettingsResult result = load();
    ASSERT_TRUE(result.ok()) << result.message.toStdString();

    // The fixed clock gives the 14-digit prefix, and the scrambled terminal block follows it
    // directly.
    const std::string prefix = "http://service.test:8080/SW2012/Settings/settings4.dll/?id=20240315090507";
    ASSERT_EQ(m_transport->url.substr(0, prefix.size()), prefix);
    const std::string block = "SHOP00001121024  1.0.0.1";
    const std::string expectedPlain = block.substr(0, 10) + protocol::BlockChecksum(block) + block.substr(10);
    EXPECT_EQ(testScrambler().Unscramble(m_transport->url.substr(prefix.size())), expectedPlain);
    // Lines are passed as they stand in the file, without CR, with the section header included.
    EXPECT_EQ(m_transport->lines,
              (std::vector<std::string>{"ProjectCode=121024", "TerminalCode=SHOP00001", "[Debug]", "Debug=1"}));
    ASSERT_FALSE(m_trace.empty());
    EXPECT_EQ(m_trace.front(), "try post:" + m_transport->url);

    // An https host keeps its scheme.
    const std::string https = settingsCallUrl("https://service.test:8443", testScrambler(), {}, block);
    EXPECT_EQ(https.rfind("https://service.test:8443/SW2012/Settings/settings4.dll/?id=", 0), 0u) << https;

    EXPECT_EQ(result.settings.version, 4);
    EXPECT_EQ(result.settings.title, QStringLiteral("Bakkerij"));
    EXPECT_EQ(result.settings.LanguageId, 0);
    EXPECT_EQ(result.settings.ProjectCode, "121024");
}

TEST_F(LoadSettingsTest, TerminalBlockPadsProjectAndVersion)
{
    // The project is zero-padded to 6 digits (1234 becomes 001234). The version is space-padded on
    // the left to 9 characters, so the 14-character version gets no padding.
    EXPECT_EQ(settingsTerminalBlock("SHOP00001", "1234", "1.0.0.1"), "SHOP00001001234  1.0.0.1");
    EXPECT_EQ(settingsTerminalBlock("SHOP00001", "121024", "12.10.200.3001"), "SHOP0000112102412.10.200.3001");
}

TEST_F(LoadSettingsTest, VersionZeroEndsWithError1025InTheCurrentLanguage)
{
    const QString tail = QStringLiteral("\r\n\r\nError code: 1025\r\n\r\n");
    // Indexed by the file's language value from 0 to 6. Index 5 repeats the English text.
    const QString expected[] = {
        QStringLiteral("Ongeldig project of verbindingsfout.\r\nStampwise wordt afgesloten.") + tail,
        QStringLiteral("Invalid project or connection error.\r\nStampwise will be terminated.") + tail,
        QStringLiteral("Nevažeci projekat ili greška u vezi.\r\nStampwise bice prekinut.") + tail,
        QStringLiteral("Napacen projekt ali napaka v povezavi.\r\nStampwise projekt bo koncan.") + tail,
        QStringLiteral("ungültiger Entwurf oder Verbindungsproblem.\r\nStampwise wird beendet.") + tail,
        QStringLiteral("Invalid project or connection error.\r\nStampwise will be terminated.") + tail, // French: none
        QStringLiteral("Sessione non valida o errore di connessione.\r\nStampwise verrà chiuso") + tail,
    };
    // version=0 counts as a failure even though the reply names a title.
    m_transport->reply = "version=0\r\nName=Bakkerij\r\n";
    for (int language = 0; language < 7; ++language) {
        SCOPED_TRACE(language);
        // Rewriting the file each round makes every load read the new language.
        m_folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=" + std::to_string(language) + "\n");
        const LoadSettingsResult result = load();
        EXPECT_EQ(result.status, LoadSettingsResult::Status::ServiceFailed);
        EXPECT_EQ(result.message, expected[language]);
    }

    // Project 121023 runs in Italian whatever the file says.
    m_folder.writeSettings("ProjectCode=121023\nTerminalCode=SHOP00001\nlanguage=0\n");
    EXPECT_EQ(load().message, expected[6]);
    // An error reply or an empty reply has no version either.
    m_folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=1\n");
    // An error reply, an empty reply and a non-numeric version all give no usable version, so each
    // ends like version=0.
    for (const char *reply : {"ERROR=1003\r\n", "", "version=abc\r\n"}) {
        m_transport->reply = reply;
        EXPECT_EQ(load().message, expected[1]) << reply;
    }
}

TEST_F(LoadSettingsTest, FailingCallEndsWith1025AndTheFailureText)
{
    m_folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=0\n[Debug]\nDebug=1\n");
    // Makes post throw with this text, as a transport would when the connection fails.
    m_transport->failure = "Couldn't connect to server";
    const LoadSettingsResult result = load();
    EXPECT_EQ(result.status, LoadSettingsResult::Status::ServiceFailed);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Ongeldig project of verbindingsfout.")));
    // The exception text is appended straight after the 1025 block.
    EXPECT_TRUE(result.message.endsWith(QStringLiteral("Error code: 1025\r\n\r\nCouldn't connect to server")))
        << result.message.toStdString();
    // Two trace lines: the try-post URL first, then the failure text.
    ASSERT_EQ(m_trace.size(), 2u);
    EXPECT_EQ(m_trace[1], "Couldn't connect to server");

    // Without the trace switch nothing is traced.
    m_trace.clear();
    // No [Debug] section this time, so the trace sink stays empty.
    m_folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\n");
    EXPECT_FALSE(load().ok());
    EXPECT_TRUE(m_trace.empty());
}

TEST_F(LoadSettingsTest, ReapplyKeepsTheChosenLanguageAndReadsTheFileAgain)
{
    m_folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=0\nPrintInvoice=0\n");
    // The reply holds one company, which lets the reapply below show whether the list doubles.
    m_transport->reply = "version=2\nLanguageId=0\nshowcompanies=1\ncustcompanydata1=A\ncustcompanyid1=1\n";
    TerminalSettings current = load().settings;
    ASSERT_EQ(current.LanguageId, 0);
    ASSERT_EQ(current.companies.size(), 1u);

    // Stands for a language picked after the first load. The file still says language=0.
    current.LanguageId = 4; // the log-in picked German
    m_folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\nlanguage=0\nPrintInvoice=1\n");
    // Reapply over the current settings: the language is kept, while PrintInvoice is taken from
    // the file again, now 1.
    const LoadSettingsResult again = load(true, current);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.settings.LanguageId, 4);
    EXPECT_TRUE(again.settings.PrintInvoice);
    EXPECT_EQ(again.settings.companies.size(), 1u) << "lists are rebuilt, not appended to";
}

} // namespace
} // namespace terminal
