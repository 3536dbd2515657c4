// The main window with the employee log-in and the customer display: start-up against a seeded
// reference service on 127.0.0.1, the log-in dialog answered by the test.
#include "ModalDriver.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <ExitCodes.h>
#include <DotMatrix.h>
#include <RunningCentral.h>
#include <SecretHash.h>
#include <Store.h>
#include <TestSupport.h>
#include <TfrmLogin.h>
#include <TfrmSettings.h>
#include <TfrmTransact.h>

#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

using central::testing::RunningCentral;
using customers::TfrmLogin;
using framework::TPDialog;
using framework::testing::expire;
using framework::testing::whenShown;
using terminal::MainWindowEnvironment;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

// A low hash iteration count keeps hashing fast; it is used for every secret written to the
// deployment file or stored for an employee.
constexpr int kFastIterations = 1000;
// The last test logs in with this and then checks it never appears in the trace.
constexpr char kTracePassword[] = "246810";

// Values 1 to 100 by index: DerivePin(1234) = 13 * 35 * 10.
std::string pinTableLine()
{
    std::string line = "PinTable=";
    for (int i = 1; i <= 100; ++i)
        line += (i > 1 ? "," : "") + std::to_string(i);
    return line + "\n";
}

// Records instead of writing: each device opened and each byte block written go into lists owned
// by the test, so they survive the window replacing its port. write records even when closed, but
// then returns false.
class RecordingDisplayPort final : public projects::DisplayPort {
public:
    RecordingDisplayPort(QList<QByteArray> &writes, QStringList &devices) : m_writes(writes), m_devices(devices) {}
    bool open(const QString &device) override
    {
        m_devices.append(device);
        m_open = true;
        return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override
    {
        m_writes.append(bytes);
        return m_open;
    }

private:
    QList<QByteArray> &m_writes;
    QStringList &m_devices;
    bool m_open = false;
};

// Two fixed ports; the display test picks ttyUSB0 through its number 2 stored as combo data.
class FakePorts final : public terminal::SerialPortCatalog {
public:
    std::vector<terminal::SerialPortEntry> ports() const override
    {
        return {{1, QStringLiteral("ttyS0")}, {2, QStringLiteral("ttyUSB0")}};
    }
};

// The dialog stays open after a refused PIN, so one handler can call this twice, as the service
// log-in test does with a wrong and then a right PIN.
void logInWith(TfrmLogin *dialog, const QString &number, const QString &pin)
{
    dialog->findChild<QLineEdit *>(QStringLiteral("edtUsername"))->setText(number);
    dialog->findChild<QLineEdit *>(QStringLiteral("edtPassword"))->setText(pin);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
}

// Default answer for the settings dialog: accept it unchanged.
void pressOk(terminal::TfrmSettings *dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
}

} // namespace

class MainWindowLoginTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void serviceLogInIsTheEmployeeOfEveryBooking();
    void notLoggedInEndsTheProgram_data();
    void notLoggedInEndsTheProgram();
    void technicianAndTracePassword();
    void languageChosenAtLogInTranslatesAgain();
    void customerDisplayWelcomesAtStartAndReset();

private:
    void writeFolder(const std::string &station, const std::string &loginSection = std::string());
    // Empty: that dialog does not show in the test.
    TfrmMain &start(std::function<void(TfrmLogin *)> login,
                    std::function<void(terminal::TfrmSettings *)> settings = pressOk);
    std::string traceFile() const;

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
    // endProgram appends here instead of ending the process, so a test can assert the exit code
    // and still inspect the window.
    QList<int> m_exitCodes;
    // Shared by every port the display factory creates, so opens and writes accumulate across port
    // instances.
    QList<QByteArray> m_displayWrites;
    QStringList m_displayDevices;
};

void MainWindowLoginTest::init()
{
    m_central = std::make_unique<RunningCentral>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_clock = std::make_shared<ManualClock>(QDateTime::currentDateTime());
    m_exitCodes.clear();
    m_displayWrites.clear();
    m_displayDevices.clear();
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
}

void MainWindowLoginTest::cleanup()
{
    // The window is destroyed first, then the framework's pointer to it is cleared so nothing
    // keeps the freed window as main window.
    m_window.reset();
    framework::setMainWindow(nullptr);
    m_central.reset();
    m_folder.reset();
}

// station must end in a line break, since printer= is appended directly; Debug=1 is written for
// every test, and the tests read the trace from debug.txt. loginSection lands under the [Login]
// header added after the service's deployment text.
void MainWindowLoginTest::writeFolder(const std::string &station, const std::string &loginSection)
{
    const std::string receipt = m_folder->root().toStdString() + "/receipt.pdf";
    m_folder->writeSettings(station + "printer=" + receipt + "\r\n[Debug]\r\nDebug=1\r\n");
    protocol::testing::writeDeploymentFile(
        terminal::ProgramFolder(m_folder->root()).deploymentFile().toStdString(),
        m_central->deploymentText() + "[Login]\n" + loginSection);
}

TfrmMain &MainWindowLoginTest::start(std::function<void(TfrmLogin *)> login,
                                     std::function<void(terminal::TfrmSettings *)> settings)
{
    const terminal::ProgramFolder folder(m_folder->root());
    MainWindowEnvironment env(folder);
    // The startup step captures the folder by value, as env outlives this call inside the window.
    env.startup = [folder] { return terminal::runStartup(folder); };
    env.clock = m_clock;
    env.endProgram = [this](int code) { m_exitCodes.append(code); };
    // The camera reader, printers, serial ports and display are replaced by fakes, so no hardware
    // is touched.
    env.endCameraReader = [] {};
    env.printers = std::make_shared<devices::receipt_testing::FakeCatalog>();
    env.serialPorts = std::make_shared<FakePorts>();
    // A factory, not a port: each call makes a new port that records into the same two lists.
    env.displayPort = [this] { return std::make_unique<RecordingDisplayPort>(m_displayWrites, m_displayDevices); };
    m_window = std::make_unique<TfrmMain>(std::move(env));
    framework::setMainWindow(m_window.get());
    // Only dialogs that will show are answered: a waiting answer would take the next test's.
    if (login)
        whenShown<TfrmLogin>(std::move(login));
    if (settings)
        whenShown<terminal::TfrmSettings>(std::move(settings));
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Start-up is driven by expiring the start timer at once. If that ended the program, an exit
    // code is recorded and the blend timer is left alone.
    expire(m_window->findChild<QTimer *>(QStringLiteral("tmrStart")));
    if (m_exitCodes.isEmpty())
        expire(m_window->findChild<QTimer *>(QStringLiteral("tmrBlend")));
    // Activated again, since modal dialogs during start-up can take the active window away.
    QApplication::setActiveWindow(m_window.get());
    return *m_window;
}

std::string MainWindowLoginTest::traceFile() const
{
    return ProgramFolderFixture::readFile(m_folder->root() + QStringLiteral("/debug.txt"));
}

void MainWindowLoginTest::serviceLogInIsTheEmployeeOfEveryBooking()
{
    // Demo Giftshop: employee numbers are checked by the service; employee 7 is of this shop's
    // organisation.
    writeFolder("ProjectCode=220200\r\nTerminalCode=SHOP00002\r\nsound=0\r\nlogin=1\r\n");
    std::string reportedProject;
    TfrmMain &window = start([this, &reportedProject](TfrmLogin *dialog) {
        // Read while the dialog is open, to check the project code used for error reports before
        // the log-in completes.
        reportedProject = m_window->programErrorHandler().projectCode();
        logInWith(dialog, QStringLiteral("7"), QStringLiteral("1"));
        logInWith(dialog, QStringLiteral("7"), QStringLiteral("2468"));
    });
    QVERIFY(m_exitCodes.isEmpty());
    // Errors while the dialog is open are reported under "SW", afterwards under the project.
    QCOMPARE(reportedProject, std::string("SW"));
    QCOMPARE(window.programErrorHandler().projectCode(), std::string("220200"));
    QCOMPARE(window.employeeNumber(), 7);

    terminal::testing::typeCard(window, QStringLiteral("2202000001"));
    QTRY_VERIFY(window.transactionForm() && window.transactionForm()->isVisible());
    // Types 5, 0 and 0 as the amount, confirms it and commits the booking.
    for (const char *key : {"btn5", "btn0", "btn0", "btnOk", "BtnCommit"})
        QTest::mouseClick(window.transactionForm()->findChild<QPushButton *>(QString::fromLatin1(key)), Qt::LeftButton);

    // The service's database is opened read-only and queried directly; exactly one transaction for
    // this card, by employee 7, is expected.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(m_central->databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT employee FROM transactions WHERE card_number = 200001", -1, &statement,
                                nullptr),
             SQLITE_OK);
    QList<int> employees;
    while (sqlite3_step(statement) == SQLITE_ROW)
        employees.append(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QCOMPARE(employees, QList<int>{7});

    // The trace has the steps and never the PIN.
    const std::string trace = traceFile();
    for (const char *step : {"frmLogin.ShowModal", "try login", "Login ok"})
        QVERIFY2(trace.find(step) != std::string::npos, step);
    // The right PIN must not appear anywhere in the trace.
    QVERIFY(trace.find("2468") == std::string::npos);
}

void MainWindowLoginTest::notLoggedInEndsTheProgram_data()
{
    QTest::addColumn<QByteArray>("loginSection");
    QTest::addColumn<QString>("message");
    // First row: empty [Login] section and a declined dialog. Second row: a three-entry PIN table,
    // which must be reported before any log-in dialog shows.
    QTest::newRow("log-in declined") << QByteArray() << QString();
    QTest::newRow("unreadable PIN table") << QByteArray("PinTable=1,2,3\n") << QStringLiteral("[Login] PinTable");
}

void MainWindowLoginTest::notLoggedInEndsTheProgram()
{
    QFETCH(QByteArray, loginSection);
    QFETCH(QString, message);
    writeFolder("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\nlogin=1\r\n", loginSection.toStdString());
    // One answer is queued for the message box of the second row.
    TPDialog::setNextAnswer(1);
    bool dialogShown = false;
    std::function<void(TfrmLogin *)> decline;
    // decline stays empty for the second row, so start registers no log-in handler; no settings
    // handler either.
    if (message.isEmpty())
        decline = [&dialogShown](TfrmLogin *dialog) {
            dialogShown = true;
            dialog->reject();
        };
    TfrmMain &window = start(decline, {});
    QCOMPARE(m_exitCodes, QList<int>{program::kExitRefused});
    // After a refused log-in the window is minimised and ends with kExitRefused.
    QVERIFY(window.isMinimized());
    QVERIFY(traceFile().find("Login failed") != std::string::npos);
    QCOMPARE(dialogShown, message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(TPDialog::recentRequests().size(), 1);
        QVERIFY2(TPDialog::recentRequests().front().text.contains(message),
                 qPrintable(TPDialog::recentRequests().front().text));
    }
}

void MainWindowLoginTest::technicianAndTracePassword()
{
    // The deployment's [Login] section gets the PIN table, the hashed trace password, technician
    // number 900 and its hashed PIN.
    const std::string codes = pinTableLine() + "TracePassword=" + customers::hashSecret(kTracePassword, kFastIterations)
        + "\nTechnicianNumber=900\nTechnicianPin=" + customers::hashSecret("5555", kFastIterations) + "\n";
    writeFolder("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\nlogin=1\r\n", codes);
    TfrmMain &technician = start([](TfrmLogin *dialog) { logInWith(dialog, QStringLiteral("900"), QStringLiteral("5555")); });
    QCOMPARE(technician.employeeNumber(), 900);
    QVERIFY(technician.findChild<QLineEdit *>(QStringLiteral("edtCardNumber"))->isVisible());
    QVERIFY(technician.findChild<QPushButton *>(QStringLiteral("btnLookup"))->isVisible());
    QVERIFY(!technician.cardLookup()->diagnosticMode());
    // Each of the three log-ins starts a new window against the same folder and service; the
    // previous one is destroyed first.
    m_window.reset();

    // No number and the trace password: diagnostic card lookup with employee 0 and no card number
    // field.
    TfrmMain &diagnostic = start([](TfrmLogin *dialog) { logInWith(dialog, QString(), QString::fromLatin1(kTracePassword)); });
    QCOMPARE(diagnostic.employeeNumber(), 0);
    QVERIFY(diagnostic.cardLookup()->diagnosticMode());
    QVERIFY(!diagnostic.findChild<QLineEdit *>(QStringLiteral("edtCardNumber"))->isVisible());
    m_window.reset();

    // An ordinary employee whose PIN derives from the PIN table, as the comment on pinTableLine
    // shows.
    TfrmMain &employee = start([](TfrmLogin *dialog) { logInWith(dialog, QStringLiteral("1234"), QStringLiteral("4550")); });
    QCOMPARE(employee.employeeNumber(), 1234);
    QVERIFY(!employee.cardLookup()->diagnosticMode());
    QVERIFY(m_exitCodes.isEmpty());
    QVERIFY(traceFile().find(kTracePassword) == std::string::npos);
}

void MainWindowLoginTest::languageChosenAtLogInTranslatesAgain()
{
    {
        // A 65-series project at the service whose employees log in there, its terminal in English.
        central::Store store(m_central->databasePath());
        store.addProject("650101", "Demo Belgium", 1, central::ServiceRules{});
        for (const auto &[key, value] : {std::pair{"Name", "Demo Belgium"}, std::pair{"organizationid", "9"},
                                         std::pair{"cardreadertype", "2"}, std::pair{"SW_Login", "1"},
                                         std::pair{"loginflexible", "1"}})
            store.setProjectSetting("650101", key, value);
        store.addTerminal("SHOP00065", "650101", "Belgian till");
        store.addEmployee({"650101", 55, customers::hashSecret("1111", kFastIterations), 9, "Els Peeters"});
    }
    // The station starts with LanguageId 1; the PIN table is needed for the log-in step.
    writeFolder("ProjectCode=650101\r\nTerminalCode=SHOP00065\r\nsound=0\r\nLanguageId=1\r\n", pinTableLine());
    TfrmMain &window = start([](TfrmLogin *dialog) {
        auto *languages = dialog->findChild<QComboBox *>(QStringLiteral("cmbLanguage"));
        languages->setCurrentIndex(languages->findText(QStringLiteral("Fran\u00e7ais")));
        // setCurrentIndex does not emit activated, so it is emitted here as a user's choice would.
        Q_EMIT languages->activated(languages->currentIndex());
        logInWith(dialog, QStringLiteral("55"), QStringLiteral("1111"));
    }, {});
    QVERIFY(m_exitCodes.isEmpty());
    QCOMPARE(window.employeeNumber(), 55);
    QCOMPARE(window.settings().LanguageId, 5);
    QCOMPARE(TPDialog::language(), 5);
    // The new language reaches the settings, TPDialog and the saved settings file, which uses \r\n
    // line ends.
    QVERIFY(m_folder->readSettings().find("LanguageId=5\r\n") != std::string::npos);
    const std::string trace = traceFile();
    QVERIFY(trace.find("try save " + m_folder->settingsPath().toStdString()) != std::string::npos);
    QVERIFY(trace.find("frmTranslate.Translate(True)") != std::string::npos);
    // The settings were fetched again (the first call and the one after the log-in).
    std::size_t calls = 0;
    // Each search resumes one past the last hit, so every "try post:" in the trace counts once.
    for (std::size_t at = trace.find("try post:"); at != std::string::npos; at = trace.find("try post:", at + 1))
        ++calls;
    QCOMPARE(calls, std::size_t(2));
}

void MainWindowLoginTest::customerDisplayWelcomesAtStartAndReset()
{
    // A display attached but no port chosen yet: the settings dialog asks for it at start.
    writeFolder("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\n[Display]\r\ngUseDisplay=1\r\n");
    TfrmMain &window = start({}, [](terminal::TfrmSettings *dialog) {
        auto *ports = dialog->findChild<QComboBox *>(QStringLiteral("cmbComPort"));
        // Data 2 selects ttyUSB0 from FakePorts.
        ports->setCurrentIndex(ports->findData(2));
        Q_EMIT ports->activated(ports->currentIndex());
        pressOk(dialog);
    });
    // Opened by the choice, and again as start-up opens the display.
    QCOMPARE(m_displayDevices, (QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB0")}));
    QVERIFY(m_folder->readSettings().find("gDisplayPort=2") != std::string::npos);
    // The clear byte comes first, then the greeting as two 20-character lines: "Welkom bij" padded
    // to 20, then "Demo Shop" padded to 20, 40 bytes in all.
    const QByteArray clear(1, projects::DotMatrix::kClear);
    const QByteArray welcome("Welkom bij          Demo Shop           ");
    QCOMPARE(m_displayWrites, (QList<QByteArray>{clear, welcome}));
    QVERIFY(window.customerDisplay());

    // Reset sends the clear byte and greeting again, appended after the start-up pair.
    window.Reset();
    QCOMPARE(m_displayWrites, (QList<QByteArray>{clear, welcome, clear, welcome}));
}

QTEST_MAIN(MainWindowLoginTest)
#include "tst_MainWindowLogin.moc"
