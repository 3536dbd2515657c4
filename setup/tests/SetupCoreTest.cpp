// The installer's rules without a window: editions, the program file's version record, texts,
// the settings file and menu entries, and the install steps on a scratch folder.
#include "SetupTestSupport.h"

#include <Edition.h>
#include <FileVersion.h>
#include <InstallPlan.h>
#include <InstallOwner.h>
#include <Installer.h>
#include <SetupTexts.h>

#include <ProgramVersion.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace setup;
using namespace setup::testing;
namespace fs = std::filesystem;

// Each case gives an installer file name and the edition it must yield: product file, German only
// and rights line. The name may match at its start or end, letter case matters for at least one
// row, a name matching two rows gets the first, and the installer's own name gets the default
// edition.
TEST(Edition, FollowsTheInstallersFileName)
{
    const struct {
        const char *fileName;
        const char *product;
        bool germanOnly;
        bool rightsLine;
    } cases[] = {
        {"TessaroConnectSetup", "TessaroConnect", true, true},
        {"tessaroSetup", "Stampwise", false, true}, // "Tessaro" only in its own letter case
        {"setup-HARBOURLINE", "Harbourline", false, false},
        {"ledgerview-setup", "Ledgerview light version", false, false},
        {"Tessaro-Harbourline", "TessaroConnect", true, true}, // the first row wins
        {"stampsetup", "Stampwise", false, true},
    };
    for (const auto &c : cases) {
        const Edition edition = editionOf(QString::fromLatin1(c.fileName));
        EXPECT_EQ(edition.productFileName.toStdString(), c.product) << c.fileName;
        EXPECT_EQ(edition.germanOnly, c.germanOnly) << c.fileName;
        EXPECT_EQ(edition.showRightsLine, c.rightsLine) << c.fileName;
    }
    // The default edition's title is empty, so the installer keeps its own caption.
    EXPECT_TRUE(editionOf(QStringLiteral("stampsetup")).applicationTitle.isEmpty()) << "the installer keeps its own";
    EXPECT_EQ(editionOf(QStringLiteral("ledgerview")).applicationTitle, QStringLiteral("Ledgerview light Installation"));
}

// tinyElf builds a minimal ELF image holding the given text in a section, standing in for a built
// program.
TEST(FileVersion, ReadsTheRecordTheBuildWrites)
{
    // This test program links the record like every program of the build.
    EXPECT_EQ(program::versionText("t"), "t " STAMPWISE_VERSION);
    // /proc/self/exe is this test program, which carries the build's version record.
    EXPECT_EQ(readVersionRecordOfFile(QStringLiteral("/proc/self/exe")), std::optional<std::string>(STAMPWISE_VERSION));
    // Bytes after the NUL are ignored: the record ends at the first NUL.
    EXPECT_EQ(readVersionRecord(tinyElf(std::string("FileVersion=2.1.0.5") + '\0' + "padding")), "2.1.0.5");
}

TEST(FileVersion, RefusesDamagedAndForeignFiles)
{
    // Each damaged case starts from a good image and changes one thing, so the refusal is due to
    // that change alone.
    const std::string good = tinyElf("FileVersion=2.1.0.5");
    std::string farSections = good;
    const std::uint64_t beyond = good.size() + 1;
    // Points the section header table one byte past the end of the file.
    std::memcpy(farSections.data() + kSectionHeadersOffsetField, &beyond, sizeof beyond);
    std::string bigEndian = good;
    // Marks the image big-endian in its identification bytes; such a file is refused.
    bigEndian[EI_DATA] = ELFDATA2MSB;
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"not ELF", "#!/bin/sh\necho 2.1.0.5\n"},
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the section table", good.substr(0, good.size() - 10)},
        {"section table beyond the end", farSections},
        {"big-endian", bigEndian},
        {"another section name", tinyElf("FileVersion=2.1.0.5", ".comment")},
        {"record without its key", tinyElf("2.1.0.5")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readVersionRecord(c.bytes), std::nullopt) << c.name;
    // A file that cannot be opened gives no version rather than an error.
    EXPECT_EQ(readVersionRecordOfFile(QStringLiteral("/nonexistent/stampwise")), std::nullopt);
}

TEST(FileVersion, ShownWithoutTheBuildNumber)
{
    EXPECT_EQ(shownVersion("2.1.0.5"), QStringLiteral("2.1.0"));
    // Two-digit build numbers lose the whole last part, not two characters.
    EXPECT_EQ(shownVersion("1.0.0.12"), QStringLiteral("1.0.0"));
    // Only a fourth part is dropped; a shorter version stays whole.
    EXPECT_EQ(shownVersion("3.1"), QStringLiteral("3.1"));
}

TEST(SetupTexts, ByLanguageWithProductAndVersion)
{
    const QString product = QStringLiteral("Tessaro Connect");
    // Both the caption and the information text take the product name and the version.
    const SetupTexts german = setupTexts(kGerman, product, QStringLiteral("2.1.0"));
    EXPECT_EQ(german.caption, QStringLiteral(" Tessaro Connect 2.1.0 Installation"));
    EXPECT_EQ(german.information, QStringLiteral("Klick <Installieren> um Tessaro Connect version 2.1.0 zu installieren"));
    EXPECT_EQ(german.cancel, QStringLiteral("Abbruch"));
    EXPECT_EQ(german.failure, QStringLiteral("Die Installation von Tessaro Connect ist fehlgeschlagen"));
    const SetupTexts dutch = setupTexts(kDutch, QStringLiteral("Stampwise"), QStringLiteral("1.0.0"));
    EXPECT_EQ(dutch.information, QStringLiteral("Klik <Installeren> om Stampwise\r\nversie 1.0.0 te installeren"));
    EXPECT_EQ(dutch.installing, QStringLiteral("Stampwise 1.0.0 wordt geïnstalleerd..."));
    EXPECT_EQ(dutch.success, QStringLiteral("\r\nStampwise is succesvol geïnstalleerd"));
    // A name holding a place marker is shown as it is.
    EXPECT_EQ(setupTexts(kEnglish, QStringLiteral("P%2"), QStringLiteral("1")).caption, QStringLiteral(" P%2 1 installation"));

    EXPECT_EQ(preselectedLanguage(QStringLiteral("Nederlands")), kDutch);
    // A German system name still preselects English.
    EXPECT_EQ(preselectedLanguage(QStringLiteral("Deutsch")), kEnglish);
}

// terminalLanguage gives the terminal's language line from the installer's language and the
// project code; nullopt means no language line is written.
TEST(SettingsFile, LanguageLineByChoiceAndProject)
{
    const struct {
        int installerLanguage;
        const char *project;
        std::optional<int> language;
    } cases[] = {
        {kGerman, "123456", 4}, {kEnglish, "123456", std::nullopt}, {kEnglish, "301234", 3},
        {kDutch, "101234", 2},  {kGerman, "301234", 4},             {kDutch, "031234", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(terminalLanguage(c.installerLanguage, c.project), c.language) << c.project;

    // The parser accepts a section header and CRLF line ends; the settings text is written with LF
    // line ends and the language line last.
    const SetupFile station = parseSetupFile("[Station]\r\nProjectCode=301234\r\nTerminalCode=SHOP00001\r\n");
    EXPECT_EQ(settingsFileText(station, kEnglish), "ProjectCode=301234\nTerminalCode=SHOP00001\nlanguage=3\n");
    EXPECT_EQ(stationCodesError(station), std::nullopt);
    // A five-digit ProjectCode is refused, and so is a missing TerminalCode.
    EXPECT_TRUE(stationCodesError(parseSetupFile("ProjectCode=30123\nTerminalCode=SHOP00001\n")));
    EXPECT_TRUE(stationCodesError(parseSetupFile("ProjectCode=301234\n")));
}

TEST(DesktopEntry, QuotesTheProgramAndEscapesValues)
{
    const Edition edition = editionOf(QStringLiteral("ledgerview"));
    // With an empty fourth argument the entry has no Icon line.
    const QString entry = desktopEntry(edition, QStringLiteral("/home/a b/$x\"%\\/Ledgerview light version"),
                                       QStringLiteral("/home/a b/$x\"%\\"), QString());
    EXPECT_EQ(entry.toStdString(),
              "[Desktop Entry]\nType=Application\nName=Ledgerview light version\nComment=Ledgerview light version\n"
              "Exec=\"/home/a b/\\\\$x\\\\\"%%\\\\\\\\/Ledgerview light version\"\nPath=/home/a b/$x\"%\\\\\n"
              "Terminal=false\nCategories=Office;\n");
}

// An installer's folder with everything an operator puts beside it.
class InstallTest : public ::testing::Test {
protected:
    // Builds the installer's folder with the product program under the terminal's name (made
    // executable as a build would leave it), a hook library, the logo, station codes and a
    // deployment file; the install root exists but is empty.
    void SetUp() override
    {
        m_installer = m_dir.path() / "installer";
        m_root = m_dir.path() / "root";
        fs::create_directories(m_root);
        writeFile(m_installer / "stampwise", tinyElf("FileVersion=2.1.0.5"));
        fs::permissions(m_installer / "stampwise", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                            | fs::perms::others_read | fs::perms::others_exec);
        writeFile(m_installer / "libKeyboardHook.so", "hook");
        writeFile(m_installer / "logo.png", "png");
        writeFile(m_installer / "Setup.ini", "ProjectCode=101234\nTerminalCode=SHOP00001\n");
        writeFile(m_installer / "Deployment.ini", "[Service]\nHost=127.0.0.1:8080\n");
    }

    // English, desktop and menu folders in the scratch folder; no system menu folder and no owner,
    // so the system menu step is skipped.
    InstallRequest request(const char *installerName = "stampsetup") const
    {
        InstallRequest r;
        r.installerFolder = QString::fromStdString(m_installer.string());
        r.edition = editionOf(QString::fromLatin1(installerName));
        r.installRoot = QString::fromStdString(m_root.string());
        r.language = kEnglish;
        r.desktopFolder = QString::fromStdString((m_dir.path() / "Desktop").string());
        r.menuFolder = QString::fromStdString((m_dir.path() / "applications").string());
        return r;
    }

public:
    // Public so that the failure test's case lambdas can reach the folders through an InstallTest
    // reference.
    protocol::testing::TempDir m_dir;
    fs::path m_installer;
    fs::path m_root;
};

TEST_F(InstallTest, InstallsTheProgramSettingsAndMenuEntries)
{
    // An earlier installation: its program is replaced, its open deployment file tightened.
    writeFile(m_root / "Stampwise/Stampwise", "old");
    writeFile(m_root / "Stampwise/Settings/Deployment.ini", "old secrets");
    // Readable by group and others, so the installation must tighten it.
    fs::permissions(m_root / "Stampwise/Settings/Deployment.ini", fs::perms::owner_read | fs::perms::owner_write
                        | fs::perms::group_read | fs::perms::others_read);

    const InstallOutcome outcome = install(request());
    ASSERT_TRUE(outcome.installed) << outcome.failure.toStdString();
    // No notes even though one optional program is missing: a missing optional program is skipped
    // without a note.
    EXPECT_TRUE(outcome.notes.isEmpty()) << outcome.notes.join(QLatin1Char(',')).toStdString();
    const fs::path folder = m_root / "Stampwise";
    EXPECT_EQ(outcome.installFolder.toStdString(), folder.string());
    EXPECT_EQ(readFile(folder / "Stampwise"), tinyElf("FileVersion=2.1.0.5"));
    EXPECT_NE(permissionsOf(folder / "Stampwise") & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(readFile(folder / "libKeyboardHook.so"), "hook");
    EXPECT_FALSE(fs::exists(folder / "lensreader")) << "a missing optional program is skipped";
    // The language line comes from terminalLanguage for English and this project code.
    EXPECT_EQ(readFile(folder / "Settings/Settings.ini"), "ProjectCode=101234\nTerminalCode=SHOP00001\nlanguage=2\n");
    EXPECT_EQ(readFile(folder / "Settings/Deployment.ini"), "[Service]\nHost=127.0.0.1:8080\n");
    // The deployment file beside the installer replaced the old one and ends readable and writable
    // by the owner only.
    EXPECT_EQ(permissionsOf(folder / "Settings/Deployment.ini"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(folder / "Settings/logo.png"), "png");

    const std::string entry = readFile(m_dir.path() / "Desktop/Stampwise.desktop");
    EXPECT_NE(entry.find("Exec=\"" + (folder / "Stampwise").string() + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Path=" + folder.string() + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=" + (folder / "Settings/logo.png").string() + "\n"), std::string::npos) << entry;
    EXPECT_NE(permissionsOf(m_dir.path() / "Desktop/Stampwise.desktop") & fs::perms::owner_exec, fs::perms::none);
    // The menu entry is the same text as the desktop entry.
    EXPECT_EQ(readFile(m_dir.path() / "applications/Stampwise.desktop"), entry);
    // No temporary file with the .new extension may be left in the install folder.
    for (const auto &file : fs::directory_iterator(folder))
        EXPECT_NE(file.path().extension(), ".new") << "a temporary file is left: " << file.path();
}

// Each case breaks one required input; folderMade tells whether the install folder exists
// afterwards: only a missing product program fails after the folder was made.
TEST_F(InstallTest, FailsOnlyForTheProgramTheRootTheStationAndTheDeployment)
{
    const struct {
        const char *name;
        std::function<void(InstallTest &)> arrange;
        bool folderMade;
        const char *failure;
    } cases[] = {
        {"no product program", [](InstallTest &t) { fs::remove(t.m_installer / "stampwise"); }, true,
         "the program Stampwise is not in"},
        {"no install root", [](InstallTest &t) { fs::remove(t.m_root); }, false, "does not exist"},
        {"no station codes", [](InstallTest &t) { writeFile(t.m_installer / "Setup.ini", "ProjectCode=101234\n"); },
         false, "Setup.ini needs TerminalCode= with nine characters"},
        {"no deployment file", [](InstallTest &t) { fs::remove(t.m_installer / "Deployment.ini"); }, false,
         "no deployment file"},
    };
    for (const auto &c : cases) {
        // SetUp rebuilds the installer's folder for each case, and removing the install folder
        // lets the existence check see this run alone.
        SetUp();
        fs::remove_all(m_root / "Stampwise");
        c.arrange(*this);
        const InstallOutcome outcome = install(request());
        EXPECT_FALSE(outcome.installed) << c.name;
        EXPECT_NE(outcome.failure.toStdString().find(c.failure), std::string::npos) << outcome.failure.toStdString();
        EXPECT_EQ(fs::exists(m_root / "Stampwise"), c.folderMade) << c.name;
        // No failing case gets as far as the menu entries.
        EXPECT_FALSE(fs::exists(m_dir.path() / "Desktop/Stampwise.desktop")) << c.name;
    }
}

TEST_F(InstallTest, AnEditionInstallsUnderItsOwnNameAndKeepsAnInstalledDeployment)
{
    // With no deployment file beside the installer, the installed one is enough and stays
    // untouched.
    fs::remove(m_installer / "Deployment.ini");
    writeFile(m_root / "Ledgerview light version/Settings/Deployment.ini", "kept");
    // The edition's own program file wins over the terminal's.
    writeFile(m_installer / "Ledgerview light version", tinyElf("FileVersion=3.0.0.1"));
    InstallRequest r = request("Ledgerview-setup");
    r.language = kGerman;
    const InstallOutcome outcome = install(r);
    ASSERT_TRUE(outcome.installed) << outcome.failure.toStdString();
    const fs::path folder = m_root / "Ledgerview light version";
    EXPECT_EQ(readFile(folder / "Ledgerview light version"), tinyElf("FileVersion=3.0.0.1"));
    EXPECT_EQ(readFile(folder / "Settings/Deployment.ini"), "kept");
    // German gives language=4 whatever the project code.
    EXPECT_EQ(readFile(folder / "Settings/Settings.ini"), "ProjectCode=101234\nTerminalCode=SHOP00001\nlanguage=4\n");
    const std::string entry = readFile(m_dir.path() / "applications/Ledgerview light version.desktop");
    EXPECT_NE(entry.find("Exec=\"" + (folder / "Ledgerview light version").string() + "\"\n"), std::string::npos) << entry;
}


TEST_F(InstallTest, ASecondRunKeepsTheStationsSettingsAndABackup)
{
    // The first run creates the settings file that the test then changes by hand.
    ASSERT_TRUE(install(request()).installed);
    const fs::path settings = m_root / "Stampwise/Settings/Settings.ini";
    // What the station gathered since: printer, booking keys, receipt flags and card layout.
    const std::string gathered = "ProjectCode=101234\nTerminalCode=SHOP00001\nlanguage=2\nprinter=Zebra\n"
                                 "programtype=entrance\ninputpoints=1\nrewardpoints=1\nlogin=1\nlocalhook=1\n"
                                 "[Receipt]\nPrint=xyz\n[Text]\nPosY=88\n";
    writeFile(settings, gathered);
    // New station codes for the second run, so that only these lines should change.
    writeFile(m_installer / "Setup.ini", "ProjectCode=301234\nTerminalCode=SHOP00002\n");

    InstallRequest r = request();
    r.language = kGerman;
    const InstallOutcome outcome = install(r);
    ASSERT_TRUE(outcome.installed) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.notes.isEmpty()) << outcome.notes.join(QLatin1Char(',')).toStdString();
    // Only the code lines and the language line change; every other line and section stays in its
    // place.
    EXPECT_EQ(readFile(settings), "ProjectCode=301234\nTerminalCode=SHOP00002\nlanguage=4\nprinter=Zebra\n"
                                  "programtype=entrance\ninputpoints=1\nrewardpoints=1\nlogin=1\nlocalhook=1\n"
                                  "[Receipt]\nPrint=xyz\n[Text]\nPosY=88\n");
    EXPECT_EQ(readFile(m_root / "Stampwise/Settings/Settings.ini.bak"), gathered);
    // A remark names the backup so the person installing knows of it.
    EXPECT_NE(outcome.remarks.join(QLatin1Char(' ')).toStdString().find("Settings.ini.bak"), std::string::npos);

    // A choice that brings no language line leaves the station's own.
    writeFile(m_installer / "Setup.ini", "ProjectCode=123456\nTerminalCode=SHOP00002\n");
    ASSERT_TRUE(install(request()).installed);
    // The language line left by the German run stays.
    EXPECT_NE(readFile(settings).find("ProjectCode=123456\nTerminalCode=SHOP00002\nlanguage=4\n"), std::string::npos)
        << readFile(settings);
}

// Each case replaces one path with a link to a folder or file elsewhere; the installation must
// refuse and leave the link's target as it was.
TEST_F(InstallTest, NeverWritesThroughALink)
{
    const fs::path elsewhere = m_dir.path() / "elsewhere";
    const struct {
        const char *name;
        fs::path link;
        bool folder;
    } cases[] = {
        {"install folder", "Stampwise", true},
        {"Settings folder", "Stampwise/Settings", true},
        {"Settings.ini", "Stampwise/Settings/Settings.ini", false},
        {"Deployment.ini", "Stampwise/Settings/Deployment.ini", false},
    };
    for (const auto &c : cases) {
        fs::remove_all(m_root / "Stampwise");
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        if (!c.folder)
            writeFile(elsewhere / "file", "someone else's");
        // Parent folders first, so that the link is the last part of the path.
        fs::create_directories((m_root / c.link).parent_path());
        fs::create_symlink(c.folder ? elsewhere : elsewhere / "file", m_root / c.link);

        const InstallOutcome outcome = install(request());
        EXPECT_FALSE(outcome.installed) << c.name;
        EXPECT_NE(outcome.failure.toStdString().find("is a symbolic link"), std::string::npos)
            << c.name << ": " << outcome.failure.toStdString();
        if (c.folder)
            EXPECT_TRUE(fs::is_empty(elsewhere)) << c.name;
        else
            EXPECT_EQ(readFile(elsewhere / "file"), "someone else's") << c.name;
    }
}

TEST_F(InstallTest, ModesDoNotFollowTheUmask)
{
    // With umask 0 anything created with default modes would be writable by all; the expected
    // modes show that every mode is set explicitly. The old umask comes back at once for the tests
    // that follow.
    const mode_t before = ::umask(0);
    const InstallOutcome outcome = install(request());
    ::umask(before);
    ASSERT_TRUE(outcome.installed) << outcome.failure.toStdString();
    const fs::path folder = m_root / "Stampwise";
    using P = fs::perms;
    // 0755 for folders and programs, 0644 for plain files, 0600 for the deployment file.
    const P program = P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec;
    const P plain = P::owner_read | P::owner_write | P::group_read | P::others_read;
    EXPECT_EQ(permissionsOf(folder), program);
    EXPECT_EQ(permissionsOf(folder / "Settings"), program);
    EXPECT_EQ(permissionsOf(folder / "Stampwise"), program);
    EXPECT_EQ(permissionsOf(folder / "Settings/Settings.ini"), plain);
    EXPECT_EQ(permissionsOf(folder / "Settings/logo.png"), plain);
    EXPECT_EQ(permissionsOf(folder / "Settings/Deployment.ini"), P::owner_read | P::owner_write);
    EXPECT_EQ(permissionsOf(m_dir.path() / "applications/Stampwise.desktop"), plain);
}

// Root installs for the shop's user: every file it writes is theirs, a kept open deployment
// file is tightened, and the outcome says whose the installation is.
TEST_F(InstallTest, AsRootInstallsForTheOwner)
{
    // Handing files to another user needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    // Root names the owner by option.
    const OwnerChoice nobody = chooseOwner(0, QStringLiteral("nobody"), QString());
    ASSERT_TRUE(nobody.owner) << nobody.error.toStdString();
    fs::remove(m_installer / "Deployment.ini");
    writeFile(m_root / "Stampwise/Settings/Deployment.ini", "kept");
    fs::permissions(m_root / "Stampwise/Settings/Deployment.ini", fs::perms::owner_read | fs::perms::owner_write
                        | fs::perms::group_read | fs::perms::others_read);
    InstallRequest r = request();
    r.owner = nobody.owner;
    // A desktop below a folder that does not exist yet; that folder, once made, must also belong
    // to the owner.
    r.desktopFolder = QString::fromStdString((m_dir.path() / "nobody/Desktop").string());
    const InstallOutcome outcome = install(r);
    ASSERT_TRUE(outcome.installed) << outcome.failure.toStdString();
    // The first remark names whose installation it is.
    EXPECT_EQ(outcome.remarks.value(0), QStringLiteral("the installation belongs to the user nobody"));

    const auto ownerOf = [](const fs::path &p) {
        struct stat info {};
        ::lstat(p.c_str(), &info);
        return info.st_uid;
    };
    for (const fs::path &p : {m_root / "Stampwise", m_root / "Stampwise/Stampwise", m_root / "Stampwise/Settings",
                              m_root / "Stampwise/Settings/Settings.ini", m_root / "Stampwise/Settings/Deployment.ini",
                              m_root / "Stampwise/Settings/logo.png", m_dir.path() / "nobody",
                              m_dir.path() / "nobody/Desktop/Stampwise.desktop"})
        EXPECT_EQ(ownerOf(p), nobody.owner->uid) << p;
    EXPECT_EQ(permissionsOf(m_root / "Stampwise/Settings/Deployment.ini"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(m_root / "Stampwise/Settings/Deployment.ini"), "kept");
}

TEST(InstallOwner, ChosenAsRootBySudoOrOption)
{
    // Needs a "nobody" account on the machine running the tests.
    const passwd *entry = ::getpwnam("nobody");
    ASSERT_NE(entry, nullptr);
    // The entry is the C library's own buffer, which the next look-up overwrites.
    const uid_t nobodyId = entry->pw_uid;
    const QString nobodyHome = QString::fromLocal8Bit(entry->pw_dir);
    const QString nobodyUid = QString::number(nobodyId);
    // Without the option, SUDO_UID names the owner.
    EXPECT_EQ(chooseOwner(0, QString(), nobodyUid).owner->name, QStringLiteral("nobody")) << "the user who ran sudo";
    // The option wins over SUDO_UID.
    EXPECT_EQ(chooseOwner(0, QStringLiteral("nobody"), QStringLiteral("0")).owner->name, QStringLiteral("nobody"));
    EXPECT_EQ(chooseOwner(0, nobodyUid, QString()).owner->uid, nobodyId) << "a number names the user too";
    // Root with neither option nor SUDO_UID installs for root.
    EXPECT_EQ(chooseOwner(0, QString(), QString()).owner->uid, 0u) << "root's own installation";
    EXPECT_FALSE(chooseOwner(0, QStringLiteral("no-such-user-i25"), QString()).owner);
    // A SUDO_UID that is no number is refused.
    EXPECT_FALSE(chooseOwner(0, QString(), QStringLiteral("abc")).owner);
    // A user installs for themselves only.
    EXPECT_EQ(chooseOwner(nobodyId, QString(), QString()).owner->name, QStringLiteral("nobody"));
    // A user other than root cannot name someone else.
    EXPECT_FALSE(chooseOwner(nobodyId, QStringLiteral("root"), QString()).owner);
    const InstallOwner owner = *chooseOwner(0, QStringLiteral("nobody"), QString()).owner;
    // The menu folder lies below the owner's home folder.
    EXPECT_EQ(menuFolderOf(owner), nobodyHome + QStringLiteral("/.local/share/applications"));
}

} // namespace
