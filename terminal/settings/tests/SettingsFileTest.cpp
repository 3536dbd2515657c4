/*
 * Covers SettingsFile's two readings of one file, readLocalSettings mapping keys onto
 * TerminalSettings, how writes change the file, and the scrambled receipt flags. keyValue treats
 * the file as a flat key list (any section, first match, case ignored), while iniValue looks
 * inside one named section. A write takes the file as it is on disk at that moment, replaces or
 * adds a single line and leaves every other byte, the line endings and the permissions as they
 * were. It then updates the object's readings without a reload. A refused write reports the path
 * and the reason and leaves the file untouched.
 */
#include "LocalSettings.h"
#include "ReceiptFlags.h"
#include "SettingsFile.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

namespace terminal {
namespace {

using testing::ProgramFolderFixture;
using testing::testScrambler;
using testing::WithoutPermissionOverride;

TEST(SettingsFile, KeyListAndIniReadingsOfOneFile)
{
    ProgramFolderFixture folder;
    // The comment line and three sections let one file tell key-list reading apart from section
    // reading.
    folder.writeSettings("ProjectCode=121024\r\n"
                         "; sound=1 in a comment does not count\r\n"
                         "[Printer]\r\n"
                         "PrintCopies=2\r\n"
                         "[Display]\r\n"
                         "sound=0\r\n"
                         "gDisplayPort = 3 \r\n"
                         "SOUND=1\r\n"
                         "[Other]\r\n"
                         "printcopies=9\r\n");
    const SettingsFile file(folder.settingsPath());
    ASSERT_TRUE(file.exists());

    // Key list: any section, first line wins, case ignored.
    EXPECT_EQ(file.keyValue("sound"), "0");
    EXPECT_EQ(file.keyValue("Sound"), "0");
    // PrintCopies=2 in [Printer] comes before printcopies=9 in [Other].
    EXPECT_EQ(file.keyValue("PRINTCOPIES"), "2");
    EXPECT_EQ(file.keyValue("missing"), std::nullopt);
    // INI: by section, case ignored, values trimmed.
    EXPECT_EQ(file.iniValue("printer", "printcopies"), "2");
    EXPECT_EQ(file.iniValue("Other", "PrintCopies"), "9");
    // Spaces around the key and the value are trimmed, so " 3 " reads as 3.
    EXPECT_EQ(file.iniValue("DISPLAY", "GDISPLAYPORT"), "3");
    EXPECT_EQ(file.iniValue("Printer", "sound"), std::nullopt);
    // The comment and the section headers count among the 10 lines.
    EXPECT_EQ(file.lines().size(), 10u);

    TerminalSettings settings;
    // false: a first reading, so the file's language is applied.
    readLocalSettings(file, testScrambler(), settings, false);
    EXPECT_FALSE(settings.sound) << "sound=0 under a section header switches sound off";
    EXPECT_EQ(settings.PrintCopies, 2);
    EXPECT_EQ(settings.gDisplayPort, 3);
}

TEST(SettingsFile, LocalKeysWithTheirDefaults)
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\nTerminalCode=SHOP00001\n");
    TerminalSettings s;
    readLocalSettings(SettingsFile(folder.settingsPath()), testScrambler(), s, false);
    // With only the two codes present, these are the defaults: sound, timeout, PrintInvoice and
    // ShowAmount are on, the optional switches are unset, and the numeric choices are -1.
    EXPECT_TRUE(s.sound);
    EXPECT_FALSE(s.localhook.has_value());
    EXPECT_FALSE(s.login.has_value());
    EXPECT_EQ(s.inputpoints, -1);
    EXPECT_EQ(s.language, -1);
    EXPECT_EQ(s.kbleft, -1);
    EXPECT_TRUE(s.timeout);
    EXPECT_TRUE(s.PrintInvoice);
    EXPECT_FALSE(s.isEntrance());
    EXPECT_EQ(s.gDisplayPort, -1);
    EXPECT_EQ(s.monitor(), 0);
    EXPECT_TRUE(s.ShowAmount);
    EXPECT_FALSE(s.VAT);
    EXPECT_EQ(s.ProjectCode, "121024");
    EXPECT_EQ(s.TerminalCode, "SHOP00001");

    // The \x80 bytes in printer and CurrencySign read back as the euro sign, and ForcePrinter
    // accepts the word true.
    folder.writeSettings("ProjectCode=121024\nlocalhook=0\nlogin=1\nlanguage=4\ntimeout=0\nPrintInvoice=0\n"
                         "programtype=Entrance\nprinter=Kantoor \x80\n"
                         "[Display]\nCurrentMonitor=1\nStartupMonitor=2\nCurrencySign=\x80\n"
                         "[Printer]\nForcePrinter=true\nPrintA4=1\n");
    TerminalSettings t;
    readLocalSettings(SettingsFile(folder.settingsPath()), testScrambler(), t, false);
    EXPECT_EQ(t.localhook, false);
    EXPECT_EQ(t.login, true);
    // language=4 in the file lands in LanguageId.
    EXPECT_EQ(t.LanguageId, 4);
    EXPECT_FALSE(t.timeout);
    EXPECT_FALSE(t.PrintInvoice);
    EXPECT_TRUE(t.isEntrance());
    EXPECT_EQ(t.printer, QStringLiteral("Kantoor €"));
    EXPECT_EQ(t.CurrencySign, QStringLiteral("€"));
    // CurrentMonitor=1 is also present, but monitor() returns StartupMonitor's 2.
    EXPECT_EQ(t.monitor(), 2) << "StartupMonitor wins when present";
    EXPECT_TRUE(t.ForcePrinter);
    EXPECT_TRUE(t.PrintA4);

    TerminalSettings reapplied;
    reapplied.LanguageId = 1;
    // true means re-applying, so LanguageId 1 set beforehand survives the file's language=4.
    readLocalSettings(SettingsFile(folder.settingsPath()), testScrambler(), reapplied, true);
    EXPECT_EQ(reapplied.LanguageId, 1) << "re-applying keeps the chosen language";
}

// One write scenario. A before text of "<missing>" means no file is written first.
struct WriteCase {
    const char *name;
    std::string before;
    std::optional<std::string> section; // none: key-list key
    std::string key;
    std::string value;
    std::string after;
};

class SettingsFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SettingsFileWrite, ChangesOneLineAndKeepsTheRest)
{
    const WriteCase &c = GetParam();
    ProgramFolderFixture folder;
    if (c.before != "<missing>")
        folder.writeSettings(c.before);
    SettingsFile file(folder.settingsPath());
    // A section selects writeValue. No section selects the key-list write writeKey.
    const WriteResult result = c.section ? file.writeValue(*c.section, c.key, c.value) : file.writeKey(c.key, c.value);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(folder.readSettings(), c.after);
    // The readings follow the write without a reload.
    const auto read = c.section ? file.iniValue(*c.section, c.key) : file.keyValue(c.key);
    // Reading the same key through the same object must return the value just written.
    EXPECT_EQ(read, c.value);
}

// Key-list writes replace the key wherever it stands, even inside a section and keeping its
// original spelling. Otherwise they add the key before the first section header or at the end.
// Section writes add the line after the section's last key, ahead of blank lines and comments, or
// append a new section after a blank line. CRLF files stay CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileWrite,
    ::testing::Values(
        WriteCase{"ReplaceWhereverItStands", "; station\r\nsound=1\r\n[Display]\r\nprintinvoice=1\r\nx=2\r\n",
                  std::nullopt, "PrintInvoice", "0", "; station\r\nsound=1\r\n[Display]\r\nprintinvoice=0\r\nx=2\r\n"},
        WriteCase{"AddAheadOfTheFirstSection", "a=1\n[X]\nb=2\n", std::nullopt, "PrintInvoice", "0",
                  "a=1\nPrintInvoice=0\n[X]\nb=2\n"},
        WriteCase{"AddWithoutSections", "a=1\n", std::nullopt, "LanguageId", "4", "a=1\nLanguageId=4\n"},
        WriteCase{"CommentedLineIsNotTheKey", "; PrintInvoice=1\n", std::nullopt, "PrintInvoice", "0",
                  "; PrintInvoice=1\nPrintInvoice=0\n"},
        WriteCase{"ReplaceOnlyInsideTheSection", "[A]\nk=1\n[B]\nk=2\n", std::string("B"), "k", "3",
                  "[A]\nk=1\n[B]\nk=3\n"},
        WriteCase{"AddAtTheEndOfTheSection", "[Display]\nx=1\n\n; receipt\n[Receipt]\nVAT=AB\n", std::string("Display"),
                  "gDisplayPort", "2", "[Display]\nx=1\ngDisplayPort=2\n\n; receipt\n[Receipt]\nVAT=AB\n"},
        WriteCase{"CreateTheSection", "a=1\n", std::string("Receipt"), "VAT", "5A", "a=1\n\n[Receipt]\nVAT=5A\n"},
        WriteCase{"CaseOfKeyAndSectionIgnored", "[display]\r\nGDISPLAYPORT=1\r\n", std::string("Display"),
                  "gDisplayPort", "4", "[display]\r\nGDISPLAYPORT=4\r\n"},
        WriteCase{"MissingFileIsCreated", "<missing>", std::nullopt, "PrintInvoice", "1", "PrintInvoice=1\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsFile, WriteKeepsThePermissions)
{
    ProgramFolderFixture folder;
    folder.writeSettings("a=1\n");
    // Owner read/write and group read only, so the check below can see that others stay without
    // access.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(folder.settingsPath(), permissions));
    const auto before = QFile::permissions(folder.settingsPath());
    SettingsFile file(folder.settingsPath());
    ASSERT_TRUE(file.writeKey("b", "2").ok);
    EXPECT_EQ(QFile::permissions(folder.settingsPath()), before);
    EXPECT_FALSE(QFile::permissions(folder.settingsPath()) & QFileDevice::ReadOther);
}

TEST(SettingsFile, WriteTakesTheFileAsItIsNow)
{
    // Another writer (the log-in) changed the file after this object read it.
    ProgramFolderFixture folder;
    // The object is built on the first content, and then the file changes underneath it.
    folder.writeSettings("a=1\n");
    SettingsFile file(folder.settingsPath());
    folder.writeSettings("a=1\nLanguageId=3\n");
    ASSERT_TRUE(file.writeKey("PrintInvoice", "0").ok);
    // The added line follows LanguageId=3, so the write used the file as it was on disk, not the
    // copy read at construction.
    EXPECT_EQ(folder.readSettings(), "a=1\nLanguageId=3\nPrintInvoice=0\n");
}

TEST(SettingsFile, UnwritableFileGivesAnErrorAndChangesNothing)
{
    ProgramFolderFixture folder;
    // The folder does not exist: nothing can be written there, whoever runs the test.
    SettingsFile missingFolder(folder.root() + QStringLiteral("/nowhere/Settings.ini"));
    const WriteResult noFolder = missingFolder.writeKey("PrintInvoice", "0");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_TRUE(noFolder.error.contains(QStringLiteral("nowhere/Settings.ini"))) << noFolder.error.toStdString();
    EXPECT_FALSE(missingFolder.exists());

    // A folder stands where the file should be.
    QDir(folder.root()).mkpath(QStringLiteral("Settings/Settings.ini"));
    SettingsFile isFolder(folder.settingsPath());
    EXPECT_FALSE(isFolder.writeKey("PrintInvoice", "0").ok);

    // A value that would add a line of its own is refused; the file is unchanged.
    ProgramFolderFixture other;
    other.writeSettings("PrintInvoice=1\n");
    SettingsFile file(other.settingsPath());
    // A newline in the value or an = in the key would change other lines, so both writes are
    // refused. The disk and the cached reading still hold 1.
    EXPECT_FALSE(file.writeKey("PrintInvoice", "0\nProjectCode=999999").ok);
    EXPECT_FALSE(file.writeKey("Print=Invoice", "0").ok);
    EXPECT_EQ(other.readSettings(), "PrintInvoice=1\n");
    EXPECT_EQ(file.keyValue("PrintInvoice"), "1");
}

TEST(SettingsFile, UnreadableFileIsRefusedAndLeftAsItWas)
{
    // The file is there but this user may not read it: a write would have nothing to keep.
    ProgramFolderFixture folder;
    const std::string station = "ProjectCode=121024\r\nTerminalCode=SHOP00001\r\n[Debug]\r\nDebug=1\r\n";
    folder.writeSettings(station);
    // Inside the block below the file exists but cannot be read. Both write forms refuse it with
    // the path and "cannot be read" in the error, and the content is unchanged afterwards.
    folder.lockSettings();
    {
        const WithoutPermissionOverride asTheTerminal;
        SettingsFile file(folder.settingsPath());
        EXPECT_TRUE(file.exists());
        EXPECT_FALSE(file.readable());
        for (const WriteResult &written : {file.writeKey("PrintInvoice", "0"), file.writeValue("Receipt", "VAT", "5A")}) {
            EXPECT_FALSE(written.ok);
            EXPECT_TRUE(written.error.contains(folder.settingsPath())) << written.error.toStdString();
            EXPECT_TRUE(written.error.contains(QStringLiteral("cannot be read"))) << written.error.toStdString();
        }
    }
    EXPECT_EQ(folder.readSettings(), station);
}

// A [Receipt] flag is on only when its value equals the scrambled "1". Plain 1, a scrambled "0" or
// a missing VAT or Ticketlogo key reads as off. ShowAmount reads as on when it is absent.
TEST(ReceiptFlags, OnOnlyWhenStoredScrambled)
{
    const auto scrambler = testScrambler();
    const std::string on = scrambler.Scramble("1");
    const std::string off = scrambler.Scramble("0");
    struct Case {
        std::string receipt;
        ReceiptFlags expected;
    };
    const Case cases[] = {
        {"", {false, false, true}},
        {"VAT=" + on + "\nTicketlogo=" + on + "\nShowAmount=" + off + "\n", {true, true, false}},
        {"VAT=1\nTicketlogo=1\nShowAmount=1\n", {false, false, false}},
        {"VAT=" + off + "\nShowAmount=" + on + "\n", {false, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.receipt);
        ProgramFolderFixture folder;
        // A plain VAT=1 in another section must not count either.
        folder.writeSettings("VAT=1\n[Receipt]\n" + c.receipt);
        const ReceiptFlags flags = readReceiptFlags(SettingsFile(folder.settingsPath()), scrambler);
        EXPECT_EQ(flags.VAT, c.expected.VAT);
        EXPECT_EQ(flags.Ticketlogo, c.expected.Ticketlogo);
        EXPECT_EQ(flags.ShowAmount, c.expected.ShowAmount);
    }
}

TEST(ReceiptFlags, WrittenScrambled)
{
    const auto scrambler = testScrambler();
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\n");
    SettingsFile file(folder.settingsPath());
    // The first flag creates [Receipt] after a blank line. Each value is stored as the scrambled
    // "1" or "0".
    ASSERT_TRUE(writeReceiptFlag(file, scrambler, "VAT", true).ok);
    ASSERT_TRUE(writeReceiptFlag(file, scrambler, "ShowAmount", false).ok);
    EXPECT_EQ(folder.readSettings(), "ProjectCode=121024\n\n[Receipt]\nVAT=" + scrambler.Scramble("1")
                                         + "\nShowAmount=" + scrambler.Scramble("0") + "\n");
    const ReceiptFlags flags = readReceiptFlags(file, scrambler);
    EXPECT_TRUE(flags.VAT);
    // Ticketlogo was never written, so it reads as off.
    EXPECT_FALSE(flags.Ticketlogo);
    EXPECT_FALSE(flags.ShowAmount);
}

} // namespace
} // namespace terminal
