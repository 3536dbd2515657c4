// Making a printer the default, and the printer choice rules.
#include <DefaultPrinter.h>
#include <PrinterChoice.h>
#include <SettingsTestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

using namespace devices;

namespace {

// Records each command instead of running it and answers with exitCode, so the tests can check the
// exact program and arguments.
class RecordingRunner final : public CommandRunner {
public:
    int run(const ProcessCommand &command) override
    {
        commands.push_back(command);
        return exitCode;
    }
    std::vector<ProcessCommand> commands;
    int exitCode = 0;
};

// Two of the names contain blanks, which the queue tests rely on.
const QStringList kInstalled{QStringLiteral("Receipt 80"), QStringLiteral("HP Color Laserjet 6030"),
                             QStringLiteral("Zebra ZXP Series 1 USB Card Printer")};

TEST(SetDefaultPrinter, RunsLpoptionsWithTheNameAsOneArgument)
{
    RecordingRunner runner;
    // An exact name gives one lpoptions call with "-d" and the whole name as a single argument.
    EXPECT_TRUE(SetDefaultPrinter(QStringLiteral("Zebra ZXP Series 1 USB Card Printer"), kInstalled, runner));
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0].program, QStringLiteral("lpoptions"));
    EXPECT_EQ(runner.commands[0].arguments,
              (QStringList{QStringLiteral("-d"), QStringLiteral("Zebra ZXP Series 1 USB Card Printer")}));

    // A nonzero exit code gives false even though the command was issued.
    runner.exitCode = 1;
    EXPECT_FALSE(SetDefaultPrinter(QStringLiteral("HP Color Laserjet 6030"), kInstalled, runner));
    EXPECT_EQ(runner.commands.size(), 2u);
}

TEST(SetDefaultPrinter, FindsThePrintQueueOfANameWithBlanks)
{
    RecordingRunner runner;
    // Queue names use underscores where the printer names have blanks; the blanked name must still
    // find its queue.
    const QStringList queues{QStringLiteral("HP_Color_Laserjet_6030"), QStringLiteral("Zebra_ZXP_Series_1_USB_Card_Printer")};
    EXPECT_TRUE(SetDefaultPrinter(QStringLiteral("Zebra ZXP Series 1 USB Card Printer"), queues, runner));
    EXPECT_TRUE(SetDefaultPrinter(QStringLiteral("HP Color Laserjet 6030"), queues, runner));
    ASSERT_EQ(runner.commands.size(), 2u);
    EXPECT_EQ(runner.commands[0].arguments.last(), QStringLiteral("Zebra_ZXP_Series_1_USB_Card_Printer"));
    EXPECT_EQ(runner.commands[1].arguments.last(), QStringLiteral("HP_Color_Laserjet_6030"));
    // Blanks, '#' and '/' each become '_': "Office #2/left" gives "Office__2_left".
    EXPECT_EQ(printQueueName(QStringLiteral("Office #2/left")), QStringLiteral("Office__2_left"));
}

TEST(SetDefaultPrinter, NothingHappensForANameNoPrinterHasExactly)
{
    RecordingRunner runner;
    // A case difference, a prefix, an empty name and an empty list each give false without running
    // any command.
    EXPECT_FALSE(SetDefaultPrinter(QStringLiteral("hp color laserjet 6030"), kInstalled, runner));
    EXPECT_FALSE(SetDefaultPrinter(QStringLiteral("Receipt"), kInstalled, runner));
    EXPECT_FALSE(SetDefaultPrinter(QString(), kInstalled, runner));
    EXPECT_FALSE(SetDefaultPrinter(QStringLiteral("Receipt 80"), {}, runner));
    EXPECT_TRUE(runner.commands.empty());
}

// The real runner against a stand-in lpoptions early on PATH that records its arguments: a name
// full of shell characters arrives as one argument and nothing of it is executed.
class ProcessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The temporary folder goes first on PATH so the script written there is found before any
        // installed program. TearDown puts the old PATH back.
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    void writeProgram(const QString &name, const QByteArray &script) const
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        // The script needs owner execute permission to be run.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

TEST_F(ProcessRunnerTest, NameReachesTheProgramAsASeparateArgument)
{
    const QString record = m_dir.filePath(QStringLiteral("args.txt"));
    // The script appends each argument it receives as its own line, so the record shows exactly
    // how the arguments were split.
    writeProgram(QStringLiteral("lpoptions"),
                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.toLocal8Bit() + "'; done\n");
    // The name mixes a command separator, $() substitution and backticks.
    const QString name = QStringLiteral("Evil; touch pwned $(touch pwned2) `touch pwned3`");
    ProcessCommandRunner runner;
    EXPECT_TRUE(SetDefaultPrinter(name, {name}, runner));

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exactly two lines are expected, "-d" and the full name, unchanged.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("-d\n") + name + QLatin1Char('\n'));
    // None of the files that the embedded commands would create may exist in the working folder.
    for (const char *trace : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QString::fromLatin1(trace))));
}

TEST_F(ProcessRunnerTest, MissingOrStuckProgramDoesNotHang)
{
    // For a missing program and for one that keeps sleeping, this runner returns -1 instead of
    // blocking. A program that exits passes on its own code, here 3.
    ProcessCommandRunner quick(300);
    EXPECT_EQ(quick.run({QStringLiteral("no-such-program-here"), {}}), -1);
    writeProgram(QStringLiteral("stuck"), "#!/bin/sh\nexec sleep 30\n");
    EXPECT_EQ(quick.run({QStringLiteral("stuck"), {}}), -1);
    writeProgram(QStringLiteral("fails"), "#!/bin/sh\nexit 3\n");
    EXPECT_EQ(quick.run({QStringLiteral("fails"), {}}), 3);
}

TEST(PrinterChoice, ConfiguredPrinterMatchesWithoutRegardToCase)
{
    // The index of the installed entry is returned. A prefix, an empty name or an empty list gives
    // -1.
    EXPECT_EQ(configuredPrinterIndex(kInstalled, QStringLiteral("hp COLOR laserjet 6030")), 1);
    EXPECT_EQ(configuredPrinterIndex(kInstalled, QStringLiteral("Receipt 80")), 0);
    EXPECT_EQ(configuredPrinterIndex(kInstalled, QStringLiteral("Receipt")), -1);
    EXPECT_EQ(configuredPrinterIndex(kInstalled, QString()), -1);
    EXPECT_EQ(configuredPrinterIndex({}, QStringLiteral("Receipt 80")), -1);
}

TEST(PrinterChoice, PickerCaptionsByLanguage)
{
    // Languages 0 to 4 have their own captions.
    EXPECT_EQ(printerPickerCaptions(0).window, QStringLiteral("Selectie printer"));
    EXPECT_EQ(printerPickerCaptions(2).cancel, QStringLiteral("Otkaži"));
    EXPECT_EQ(printerPickerCaptions(3).label, QStringLiteral("Tiskalnik"));
    EXPECT_EQ(printerPickerCaptions(4).window, QStringLiteral("Drucker-Auswahl"));
    for (int language : {5, 6, -1}) {
        const PrinterPickerCaptions c = printerPickerCaptions(language);
        EXPECT_FALSE(c.window || c.label || c.cancel) << language;
    }
    // The no-printer text differs between languages 0 and 1, and language 4 uses language 1's
    // text.
    EXPECT_NE(noPrinterMessage(0), noPrinterMessage(1));
    EXPECT_EQ(noPrinterMessage(4), noPrinterMessage(1));
}

TEST(PrinterChoice, StoredPrinterReplacesTheOldLine)
{
    terminal::testing::ProgramFolderFixture folder;
    // Other keys and a [Receipt] section surround the old printer line, so the test can show they
    // survive.
    folder.writeSettings("ProjectCode=123456\r\nprinter=Old One\r\nsound=1\r\n[Receipt]\r\nVAT=00\r\n");
    terminal::SettingsFile file(folder.settingsPath());
    // The old value is replaced in place: "Old One" disappears and the new name reads back under
    // "printer".
    EXPECT_TRUE(storeReceiptPrinter(file, QStringLiteral("Receipt 80")));
    const std::string text = folder.readSettings();
    EXPECT_NE(text.find("printer=Receipt 80"), std::string::npos) << text;
    EXPECT_EQ(text.find("Old One"), std::string::npos) << text;
    EXPECT_EQ(terminal::SettingsFile(folder.settingsPath()).keyValue("printer"), "Receipt 80");

    // A name with a line break is refused, so it cannot add a "sound=0" line; sound stays 1.
    EXPECT_FALSE(storeReceiptPrinter(file, QStringLiteral("Bad\nsound=0")));
    EXPECT_EQ(terminal::SettingsFile(folder.settingsPath()).keyValue("sound"), "1");
}

} // namespace
