/*
 * Tests the INI reader and the deployment loader. It covers how lines become entries and lookups
 * and how a missing file is reported. Each bad key must give a message naming the file and
 * "[Section] Key" without echoing the error-report key. Group or other permission bits are
 * refused, and a relative CA bundle is found beside the file. validDeployment and withLine build
 * every variant from one valid text by swapping a single line.
 */
#include "DeploymentConfig.h"
#include "IniFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace protocol {
namespace {

TEST(ProtocolIniFile, ReadsSectionsAndTheFlatListOfLines)
{
    // The text mixes CRLF, lone CR and lone LF endings, ';' and '#' comments, a padded section
    // header and key, a line without '=' and one with an empty key.
    const IniFile ini = IniFile::parse("Top = 1\r\n"
                                       "; a comment=ignored\r\n"
                                       "# another=ignored\n"
                                       "[Debug]\r\n"
                                       "Debug=1\r\n"
                                       "[ Receipt ]\r"
                                       "  debug =  2  \r"
                                       "Url=http://x/?a=b\n"
                                       "Debug=3\n"
                                       "NoEquals\n"
                                       "=novalue\n"
                                       "[Empty]\n");
    // Read as INI sections.
    EXPECT_EQ(ini.value("", "top"), "1");
    EXPECT_EQ(ini.value("DEBUG", "debug"), "1");
    // "  debug =  2  " is trimmed to key "debug" and value "2"; the later "Debug=3" in the same
    // section is ignored.
    EXPECT_EQ(ini.value("Receipt", "Debug"), "2"); // first definition in the section wins
    EXPECT_EQ(ini.value("receipt", "URL"), "http://x/?a=b");
    // Top belongs to the unnamed section before the first header and is not seen from [Debug].
    EXPECT_EQ(ini.value("Debug", "Top"), std::nullopt);
    EXPECT_EQ(ini.value("Empty", "Debug"), std::nullopt);
    EXPECT_EQ(ini.value("Receipt", "NoEquals"), std::nullopt);
    // Read as a flat list where section headers do not matter.
    EXPECT_EQ(ini.anyValue("DEBUG"), "1");
    EXPECT_EQ(ini.anyValue("url"), "http://x/?a=b");
    EXPECT_EQ(ini.anyValue("a comment"), std::nullopt);
    // Five entries: Top, Debug, debug, Url and the duplicate Debug=3. Comments, headers, NoEquals
    // and the empty-keyed line are dropped.
    EXPECT_EQ(ini.entries().size(), 5u);
}

TEST(ProtocolIniFile, LoadReportsAMissingFile)
{
    const testing::TempDir dir;
    // A missing file gives nullopt rather than an empty IniFile.
    EXPECT_EQ(IniFile::load(dir.file("none.ini")), std::nullopt);
    std::ofstream(dir.file("Settings.ini")) << "[Debug]\nDebug=1\n";
    const auto loaded = IniFile::load(dir.file("Settings.ini"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->value("Debug", "Debug"), "1");
}

// Only used as the name put into messages; nothing is read from this path.
constexpr std::string_view kPath = "/opt/stampwise/Settings/Deployment.ini";

std::string validDeployment()
{
    // 4294967295 is the largest 32-bit unsigned value, and a case below shows that one more is
    // refused. CardKey has 30 decimal digits, and VoucherKey has 30 hex digits in both letter
    // cases.
    return "[Service]\n"
           "Host=svc.example:8080\n"
           "[Scrambler]\n"
           "Start=4294967295\n"
           "Multiplier=1664525\n"
           "Addend=0\n"
           "[Barcode]\n"
           "CardKey=012345678901234567890123456789\n"
           "VoucherKey=0123456789abcdefABCDEF01234567\n"
           "[ErrorReport]\n"
           "Enabled=1\n"
           "Key=Ab1+/Ab1+/Ab1+/Ab1+/Ab\n"
           "[Proxy]\n"
           "Host=proxy.lan:3128\n"
           "User=shop\n"
           "Password=pw\n";
}

// The valid file with one line replaced (or removed when replacement is empty).
std::string withLine(std::string_view line, std::string_view replacement)
{
    std::string text = validDeployment();
    // The search includes the line end, so the replacement swallows it too. A missing line throws,
    // so a mistyped case cannot quietly test the valid file.
    const std::size_t at = text.find(std::string(line) + "\n");
    if (at == std::string::npos)
        throw std::logic_error("no such line in the test file");
    // An empty replacement removes the line with its end; otherwise the new text gets its own line
    // end.
    text.replace(at, line.size() + 1, replacement.empty() ? "" : std::string(replacement) + "\n");
    return text;
}

TEST(ProtocolDeploymentConfig, ReadsAValidFile)
{
    const auto result = parseDeploymentConfig(validDeployment(), std::string(kPath));
    ASSERT_TRUE(std::holds_alternative<DeploymentConfig>(result)) << std::get<DeploymentError>(result).message;
    const DeploymentConfig &c = std::get<DeploymentConfig>(result);
    EXPECT_EQ(c.serviceHost, "svc.example:8080");
    EXPECT_EQ(c.scrambler.start, 4294967295u);
    EXPECT_EQ(c.scrambler.multiplier, 1664525u);
    EXPECT_EQ(c.scrambler.addend, 0u);
    // Keys are read digit by digit: CardKey gives 0 at index 0 and 9 at index 29. In VoucherKey,
    // 'a' at index 10 and 'A' at index 16 both give 10.
    EXPECT_EQ(c.cardKey[0], 0);
    EXPECT_EQ(c.cardKey[29], 9);
    EXPECT_EQ(c.voucherKey[10], 10);
    EXPECT_EQ(c.voucherKey[16], 10); // lower and upper case hex digits alike
    EXPECT_TRUE(c.errorReportEnabled);
    EXPECT_EQ(c.errorReportKey, "Ab1+/Ab1+/Ab1+/Ab1+/Ab");
    EXPECT_EQ(c.proxyHost, "proxy.lan:3128");
    EXPECT_EQ(c.proxyUser, "shop");
    EXPECT_EQ(c.proxyPassword, "pw");

    // Error reports and the proxy are optional.
    const auto minimal = parseDeploymentConfig(withLine("Enabled=1", "Enabled=0"), std::string(kPath));
    ASSERT_TRUE(std::holds_alternative<DeploymentConfig>(minimal));
    EXPECT_FALSE(std::get<DeploymentConfig>(minimal).errorReportEnabled);
}

TEST(ProtocolDeploymentConfig, EachFaultNamesFileAndKey)
{
    struct Case {
        std::string_view line;
        std::string_view replacement;
        std::string_view named;
    };
    // Each replacement makes the file invalid: a missing or empty value, 4294967296 one past the
    // unsigned range, a sign, trailing letters or a blank, a 29-digit card key, a non-digit or
    // non-hex character, a 21-character or '='-ended error-report key, or an ftp scheme.
    const Case cases[] = {
        {"Host=svc.example:8080", "", "[Service] Host"},
        {"Host=svc.example:8080", "Host=", "[Service] Host"},
        {"Start=4294967295", "", "[Scrambler] Start"},
        {"Start=4294967295", "Start=4294967296", "[Scrambler] Start"},
        {"Multiplier=1664525", "Multiplier=-1", "[Scrambler] Multiplier"},
        {"Multiplier=1664525", "Multiplier=12ab", "[Scrambler] Multiplier"},
        {"Addend=0", "Addend= ", "[Scrambler] Addend"},
        {"CardKey=012345678901234567890123456789", "CardKey=01234567890123456789012345678", "[Barcode] CardKey"},
        {"CardKey=012345678901234567890123456789", "CardKey=A12345678901234567890123456789", "[Barcode] CardKey"},
        {"VoucherKey=0123456789abcdefABCDEF01234567", "VoucherKey=G123456789abcdefABCDEF01234567",
         "[Barcode] VoucherKey"},
        {"VoucherKey=0123456789abcdefABCDEF01234567", "", "[Barcode] VoucherKey"},
        {"Key=Ab1+/Ab1+/Ab1+/Ab1+/Ab", "", "[ErrorReport] Key"},
        {"Key=Ab1+/Ab1+/Ab1+/Ab1+/Ab", "Key=Ab1+/Ab1+/Ab1+/Ab1+/A", "[ErrorReport] Key"},
        {"Key=Ab1+/Ab1+/Ab1+/Ab1+/Ab", "Key=Ab1+/Ab1+/Ab1+/Ab1+/A=", "[ErrorReport] Key"},
        {"Host=svc.example:8080", "Host=ftp://svc.example", "[Service] Host"},
    };
    for (const Case &c : cases) {
        const auto result = parseDeploymentConfig(withLine(c.line, c.replacement), std::string(kPath));
        ASSERT_TRUE(std::holds_alternative<DeploymentError>(result)) << c.replacement;
        const std::string &message = std::get<DeploymentError>(result).message;
        EXPECT_NE(message.find(kPath), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        // Even when the error-report key is itself the fault, the message never quotes it.
        EXPECT_EQ(message.find("Ab1+/Ab1+"), std::string::npos) << "a secret in " << message;
    }
}

TEST(ProtocolDeploymentConfig, MissingFileIsAMessage)
{
    const testing::TempDir dir;
    // Unlike IniFile::load, a missing deployment file is an error that names its path.
    const auto missing = loadDeploymentConfig(dir.file("Deployment.ini"));
    ASSERT_TRUE(std::holds_alternative<DeploymentError>(missing));
    EXPECT_NE(std::get<DeploymentError>(missing).message.find(dir.file("Deployment.ini")), std::string::npos);

    testing::writeDeploymentFile(dir.file("Deployment.ini"), validDeployment());
    EXPECT_TRUE(std::holds_alternative<DeploymentConfig>(loadDeploymentConfig(dir.file("Deployment.ini"))));
}

TEST(ProtocolDeploymentConfig, FileOpenToGroupOrOthersIsRefusedWithTheMendingCommand)
{
    const testing::TempDir dir;
    const std::string path = dir.file("Deployment.ini");
    EXPECT_FALSE(secretFilePermissionError(path)) << "a missing file is the loader's to name";
    testing::writeDeploymentFile(path, validDeployment());

    const struct {
        std::filesystem::perms mode;
        bool refused;
    } cases[] = {
        {std::filesystem::perms(0600), false}, {std::filesystem::perms(0400), false},
        {std::filesystem::perms(0640), true},  {std::filesystem::perms(0620), true},
        {std::filesystem::perms(0604), true},  {std::filesystem::perms(0602), true},
        {std::filesystem::perms(0610), true},
    };
    for (const auto &c : cases) {
        // replace sets exactly this mode, clearing the bits left by the previous case.
        std::filesystem::permissions(path, c.mode, std::filesystem::perm_options::replace);
        const std::optional<DeploymentError> error = secretFilePermissionError(path);
        EXPECT_EQ(error.has_value(), c.refused) << std::oct << static_cast<int>(c.mode);
        if (error) {
            // The refusal carries the chmod command with the full path.
            EXPECT_NE(error->message.find("chmod 600 " + path), std::string::npos) << error->message;
        }
    }
}

// A relative CA bundle sits beside Deployment.ini, wherever the program was started from.
TEST(ProtocolDeploymentConfig, CaFileIsTakenFromTheFolderOfTheFile)
{
    const testing::TempDir dir;
    const std::string path = dir.file("Deployment.ini");
    const std::string https = withLine("Host=svc.example:8080", "Host=https://svc.example:8443\nCaFile=ca.pem");
    std::ofstream(path) << https;
    // ca.pem does not exist yet, so loading fails and names [Service] CaFile.
    const auto unreadable = loadDeploymentConfig(path);
    ASSERT_TRUE(std::holds_alternative<DeploymentError>(unreadable));
    EXPECT_NE(std::get<DeploymentError>(unreadable).message.find("[Service] CaFile"), std::string::npos);

    // A single header line is enough for the load to succeed.
    std::ofstream(dir.file("ca.pem")) << "-----BEGIN CERTIFICATE-----\n";
    const auto loaded = loadDeploymentConfig(path);
    ASSERT_TRUE(std::holds_alternative<DeploymentConfig>(loaded)) << std::get<DeploymentError>(loaded).message;
    EXPECT_EQ(std::get<DeploymentConfig>(loaded).serviceHost, "https://svc.example:8443");
    // The relative "ca.pem" comes back as the path inside the folder of Deployment.ini.
    EXPECT_EQ(std::get<DeploymentConfig>(loaded).caFile, dir.file("ca.pem"));
}

} // namespace
} // namespace protocol
