/*
 * Drives TfrmLogin through Qt Test. Each slot builds a dialog from environment(), which wires in a
 * throwaway settings folder, a manual clock, a fixed PIN table, hashed trace and technician
 * secrets, a service stub that counts its calls and refuses every one, and an error sink. The
 * helpers click keypad buttons by object name, or fill both fields and press Ok. passWait moves
 * the manual clock and fires tmrWait to end a throttle wait. init resets the folder, clock,
 * counters and the static TPDialog answer and request queues before every test, so queued answers
 * never carry over from one test to the next.
 */
#include "LoginTexts.h"
#include "SecretHash.h"
#include "SettingsTestSupport.h"
#include "TfrmLogin.h"

#include <ModalDriver.h>
#include <RunningCentral.h>

#include <dialogs/TPDialog.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using customers::LoginEnvironment;
using customers::TfrmLogin;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

// Iteration count handed to hashSecret for both stored secrets in environment().
constexpr int kFastIterations = 1000;
constexpr char kTracePassword[] = "246810";

// Fills the table with 1, 2, 3 and so on by position, so the PIN derived for any number is fixed
// and kPinOf1234 can be written down.
customers::PinTable testTable()
{
    customers::PinTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i + 1);
    return table;
}
// With testTable(): DerivePin(1234) = 13 * 35 * 10.
constexpr char kPinOf1234[] = "4550";

// One call of the environment's reportError sink, copied out of its string_view arguments so it
// outlives the call.
struct Reported {
    std::string project;
    std::string text;
};

} // namespace

class TfrmLoginTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keypadWorksOnTheFocusedField();
    void captionsPerLanguage_data();
    void captionsPerLanguage();
    void wrongPinShowsTheWarningUntilTheNextKey();
    void repeatedWrongPinsDisableOkForAWhile();
    void localLogInsSetTheEmployee();
    void languageChoiceOfSixtyFiveSeries();
    void serviceLogIn();
    void serviceUnreachableIsReportedAndTheDialogStays();

private:
    // Builds a fresh LoginEnvironment for one dialog. The default project shows no language
    // choice, while "650101" shows one.
    LoginEnvironment environment(const std::string &project = "220100");
    QPushButton *button(TfrmLogin &dialog, const char *name);
    void type(TfrmLogin &dialog, const QString &digits);
    void logIn(TfrmLogin &dialog, const QString &number, const QString &pin);
    void passWait(TfrmLogin &dialog);

    // The settings folder for one test, recreated in init and dropped in cleanup.
    std::unique_ptr<ProgramFolderFixture> m_folder;
    // Shared with every environment and moved only by hand, so throttle waits never depend on real
    // time.
    std::shared_ptr<ManualClock> m_clock;
    std::vector<Reported> m_reported;
    // Counts calls of the stub servicePost only; tests that install employeeServicePost do not
    // raise it.
    int m_serviceCalls = 0;
};

void TfrmLoginTest::init()
{
    m_folder = std::make_unique<ProgramFolderFixture>();
    // The tests later compare the file byte for byte with this text to prove what a log-in wrote
    // or left alone.
    m_folder->writeSettings("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\n[Display]\r\ngUseDisplay=0\r\n");
    m_clock = std::make_shared<ManualClock>();
    m_reported.clear();
    m_serviceCalls = 0;
    // The TPDialog queues are static, so answers or requests left over from the previous test
    // would otherwise be read here.
    framework::TPDialog::clearNextAnswers();
    framework::TPDialog::clearRecentRequests();
}

void TfrmLoginTest::cleanup()
{
    m_folder.reset();
}

LoginEnvironment TfrmLoginTest::environment(const std::string &project)
{
    LoginEnvironment env;
    env.projectCode = project;
    env.organizationId = 1;
    env.language = 1;
    env.settingsFile = m_folder->settingsPath();
    env.secrets.pinTable = testTable();
    env.secrets.tracePasswordHash = customers::hashSecret(kTracePassword, kFastIterations);
    env.secrets.technicianNumber = 900;
    env.secrets.technicianPinHash = customers::hashSecret("5555", kFastIterations);
    // Refuses every service log-in with "ERROR=1" and counts the call, so a test can tell whether
    // a log-in went to the service or stayed local.
    env.servicePost = [this](const std::string &) -> std::string {
        ++m_serviceCalls;
        return "ERROR=1";
    };
    env.reportError = [this](std::string_view project, std::string_view text) {
        m_reported.push_back({std::string(project), std::string(text)});
    };
    env.clock = m_clock;
    return env;
}

QPushButton *TfrmLoginTest::button(TfrmLogin &dialog, const char *name)
{
    // qFatal ends the whole run when a button is missing, instead of dereferencing null later.
    auto *found = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

void TfrmLoginTest::type(TfrmLogin &dialog, const QString &digits)
{
    // Each character picks the button named "btn" plus that character, so any character without
    // such a button ends the run through button().
    for (QChar digit : digits)
        QTest::mouseClick(button(dialog, qPrintable(QStringLiteral("btn") + digit)), Qt::LeftButton);
}

// Sets both fields directly, replacing what they held and bypassing the keypad, then clicks Ok.
void TfrmLoginTest::logIn(TfrmLogin &dialog, const QString &number, const QString &pin)
{
    dialog.findChild<QLineEdit *>(QStringLiteral("edtUsername"))->setText(number);
    dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword"))->setText(pin);
    QTest::mouseClick(button(dialog, "btnOk"), Qt::LeftButton);
}

void TfrmLoginTest::passWait(TfrmLogin &dialog)
{
    // Advances by the longest wait the throttle can impose, then fires tmrWait so the dialog's
    // tick sees the time passed and ends any running wait.
    m_clock->advance(customers::LoginThrottle::kLongestWaitMs);
    framework::testing::expire(dialog.findChild<QTimer *>(QStringLiteral("tmrWait")));
}

void TfrmLoginTest::keypadWorksOnTheFocusedField()
{
    TfrmLogin dialog(environment());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *number = dialog.findChild<QLineEdit *>(QStringLiteral("edtUsername"));
    auto *pin = dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword"));
    // Both fields mask their input, the employee number as well as the PIN.
    QCOMPARE(number->echoMode(), QLineEdit::Password);
    QCOMPARE(pin->echoMode(), QLineEdit::Password);
    QVERIFY(number->hasFocus()); // empty number field: the focus starts there

    // Del removes the last character (4207 becomes 420), Tab moves the focus between the two
    // fields, and Clear empties only the focused one.
    type(dialog, QStringLiteral("4207"));
    QTest::mouseClick(button(dialog, "btnDel"), Qt::LeftButton);
    QCOMPARE(number->text(), QStringLiteral("420"));
    QTest::mouseClick(button(dialog, "btnTab"), Qt::LeftButton);
    QVERIFY(pin->hasFocus());
    type(dialog, QStringLiteral("1239"));
    QCOMPARE(pin->text(), QStringLiteral("1239"));
    QTest::mouseClick(button(dialog, "btnClear"), Qt::LeftButton);
    QCOMPARE(pin->text(), QString());
    QCOMPARE(number->text(), QStringLiteral("420"));
    QTest::mouseClick(button(dialog, "btnTab"), Qt::LeftButton);
    QVERIFY(number->hasFocus());
    QTest::mouseClick(button(dialog, "btnClear"), Qt::LeftButton);
    QCOMPARE(number->text(), QString());

    // Alt+F4 (a close request) is swallowed.
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());

    // Escape would end the terminal: it asks first, and "No" keeps the dialog and what is typed.
    type(dialog, QStringLiteral("42"));
    framework::TPDialog::setNextAnswer(7); // No
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(number->text(), QStringLiteral("42"));
    // The first Escape asked exactly one question, and the "No" answer left the typed number in
    // place.
    QCOMPARE(framework::TPDialog::recentRequests().size(), 1);
    QCOMPARE(framework::TPDialog::recentRequests().first().text,
             QStringLiteral("Without logging in the program closes. Close it?"));
    framework::TPDialog::setNextAnswer(1); // Yes
    // A second Escape answered "Yes" hides the dialog with Rejected as its result.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TfrmLoginTest::captionsPerLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("clear");
    const auto row = [](int language, const char *title, const char *number, const char *pin, const char *warning,
                        const QString &clear) {
        // Each row is named by its language number, 0 to 6.
        QTest::newRow(qPrintable(QString::number(language)))
            << language << QString::fromUtf8(title) << QString::fromUtf8(number) << QString::fromUtf8(pin)
            << QString::fromUtf8(warning) << clear;
    };
    row(0, "Inloggen", "Id", "PIN code", "Inloggegevens onjuist", QStringLiteral("Invoer wissen"));
    row(1, "Login", "Id", "PIN code", "ID or PIN code incorrect", QStringLiteral("Clear"));
    row(2, "Uloguj se", "ID", "PIN kod", "ID ili PIN kod netacan", QStringLiteral("Izbrisati"));
    row(3, "Prijava", "ID", "PIN koda", "ID ali PIN koda nepravilna", QStringLiteral("Brisanje"));
    row(4, "Einloggen", "ID", "PIN Code", "ID oder PIN falsch", QStringLiteral("L\u00f6schen"));
    row(5, "Login", "ID", "Code PIN", "Login incorrect", QStringLiteral("Nettoyer"));
    row(6, "Accesso", "ID", "Codice PIN", "ID o codice PIN errato", QStringLiteral("Cancella"));
}

void TfrmLoginTest::captionsPerLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, number);
    QFETCH(QString, pin);
    QFETCH(QString, warning);
    QFETCH(QString, clear);
    // Only the language changes; project 220100 has no language combo, so the dialog keeps its
    // shorter height and the warning's upper position.
    LoginEnvironment env = environment();
    env.language = language;
    TfrmLogin dialog(env);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblUsername"))->text(), number);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblPassword"))->text(), pin);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblWarning"))->text(), warning);
    QCOMPARE(button(dialog, "btnClear")->text(), clear);
    // Other projects choose no language.
    QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("cmbLanguage")));
    QCOMPARE(dialog.height(), TfrmLogin::kHeight);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblWarning"))->y(), TfrmLogin::kWarningTop);
}

void TfrmLoginTest::wrongPinShowsTheWarningUntilTheNextKey()
{
    TfrmLogin dialog(environment());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *warning = dialog.findChild<QLabel *>(QStringLiteral("lblWarning"));
    // 4551 is one off the right PIN 4550. A wrong PIN empties only the PIN field, keeps the number
    // and shows the warning.
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("4551"));
    QVERIFY(dialog.isVisible());
    QVERIFY(warning->isVisible());
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword"))->text(), QString());
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtUsername"))->text(), QStringLiteral("1234"));
    // A single keypad digit hides the warning again.
    type(dialog, QStringLiteral("4"));
    QVERIFY(!warning->isVisible());

    // Every keypad key and the keyboard hide it.
    for (const char *name : {"btnClear", "btnTab", "btnDel"}) {
        passWait(dialog); // past any wait the wrong PINs earned
        // Every round adds a wrong PIN. Without the passWait before it, the third one would start
        // a throttle wait and disable Ok.
        logIn(dialog, QStringLiteral("1234"), QStringLiteral("1"));
        QVERIFY(warning->isVisible());
        QTest::mouseClick(button(dialog, name), Qt::LeftButton);
        QVERIFY2(!warning->isVisible(), name);
    }
    passWait(dialog);
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("1"));
    // A key typed on the keyboard into the PIN field hides the warning too, not only the keypad.
    QTest::keyClick(dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword")), Qt::Key_5);
    QVERIFY(!warning->isVisible());
    QCOMPARE(m_serviceCalls, 0); // loginflexible is off: all local

    // A number too long for the bookings' employee field does not log in, though its first four
    // digits give the right PIN; the service is not asked either.
    for (const bool flexible : {false, true}) {
        LoginEnvironment env = environment();
        env.loginflexible = flexible;
        TfrmLogin longNumber(env);
        longNumber.show();
        logIn(longNumber, QStringLiteral("1234567"), QString::fromLatin1(kPinOf1234));
        QCOMPARE(longNumber.result(), 0);
        QVERIFY(longNumber.findChild<QLabel *>(QStringLiteral("lblWarning"))->isVisible());
        logIn(longNumber, QStringLiteral("123456"), QString::fromLatin1(kPinOf1234));
        QCOMPARE(longNumber.result(), flexible ? 0 : int(QDialog::Accepted));
    }
    // Only the flexible 123456 log-in reached the service. The 7-digit number and all earlier
    // wrong PINs stayed local.
    QCOMPARE(m_serviceCalls, 1);
}

void TfrmLoginTest::repeatedWrongPinsDisableOkForAWhile()
{
    TfrmLogin dialog(environment());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QPushButton *ok = button(dialog, "btnOk");
    auto *wait = dialog.findChild<QLabel *>(QStringLiteral("lblWait"));
    // The first two wrong PINs leave Ok enabled; the third one disables it and shows the wait
    // label.
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("1"));
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("2"));
    QVERIFY(ok->isEnabled());
    QVERIFY(!wait->isVisible());
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("3"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(wait->isVisible());
    QCOMPARE(wait->text(), customers::waitMessage(1, 5));

    // Neither Ok nor Enter logs in while the wait runs, not even with the right PIN.
    auto *pin = dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword"));
    pin->setText(QString::fromLatin1(kPinOf1234));
    QTest::keyClick(pin, Qt::Key_Return);
    // Calling btnOkClick directly is refused during the wait as well, not only the disabled button
    // and Enter.
    dialog.btnOkClick();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);

    auto *timer = dialog.findChild<QTimer *>(QStringLiteral("tmrWait"));
    QVERIFY(timer->isActive());
    // After 3100 ms the label shows 2 for the 1900 ms left, which rounds up. A further 1900 ms,
    // 5000 ms in all, ends the wait, enables Ok and stops tmrWait.
    m_clock->advance(3100);
    framework::testing::expire(timer);
    QCOMPARE(wait->text(), customers::waitMessage(1, 2));
    m_clock->advance(1900);
    framework::testing::expire(timer);
    QVERIFY(ok->isEnabled());
    QVERIFY(!wait->isVisible());
    QVERIFY(!timer->isActive());

    // The next wrong PIN waits twice as long.
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("4"));
    // The fourth wrong PIN earns a 10 s wait; once 10000 ms have passed, the right PIN logs in as
    // employee 1234.
    QCOMPARE(wait->text(), customers::waitMessage(1, 10));
    m_clock->advance(10000);
    framework::testing::expire(timer);
    logIn(dialog, QStringLiteral("1234"), QString::fromLatin1(kPinOf1234));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.employeeNumber(), 1234);
}

void TfrmLoginTest::localLogInsSetTheEmployee()
{
    // An employee by derived PIN, an empty number with the trace password (employee 0, diagnostic
    // mode), and technician 900 with the PIN hashed in environment().
    const struct {
        const char *number;
        const char *pin;
        long long employee;
        bool technician;
        bool diagnostic;
    } cases[] = {
        {"1234", kPinOf1234, 1234, false, false},
        {"", kTracePassword, 0, false, true},
        {"900", "5555", 900, true, false},
    };
    // First pass, with loginflexible on: only the empty-number trace log-in stays local. "1234"
    // and "900" each call the stub once, hence the count of 2.
    for (const auto &c : cases) {
        LoginEnvironment env = environment();
        env.loginflexible = true; // a number of 0 or none still logs in locally
        TfrmLogin dialog(env);
        dialog.show();
        logIn(dialog, QString::fromLatin1(c.number), QString::fromLatin1(c.pin));
        // An empty number string begins with the terminator, which picks out the trace-password
        // case.
        if (c.number[0] != '\0') {
            // With loginflexible on a typed number goes to the service, which refuses here.
            QCOMPARE(dialog.result(), 0);
            continue;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.employeeNumber(), c.employee);
        QCOMPARE(dialog.technician(), c.technician);
        QCOMPARE(dialog.diagnosticMode(), c.diagnostic);
    }
    QCOMPARE(m_serviceCalls, 2);

    // Second pass, with loginflexible off: all three log in locally, the service count stays at 2,
    // and the language flag stays off.
    for (const auto &c : cases) {
        TfrmLogin dialog(environment());
        dialog.show();
        logIn(dialog, QString::fromLatin1(c.number), QString::fromLatin1(c.pin));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.employeeNumber(), c.employee);
        QCOMPARE(dialog.technician(), c.technician);
        QCOMPARE(dialog.diagnosticMode(), c.diagnostic);
        QVERIFY(!dialog.languageChanged());
    }
    QCOMPARE(m_serviceCalls, 2);
    // Nothing of a PIN is kept in the station's file.
    QCOMPARE(m_folder->readSettings(),
             std::string("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\n[Display]\r\ngUseDisplay=0\r\n"));
}

void TfrmLoginTest::languageChoiceOfSixtyFiveSeries()
{
    // This project shows the language combo; LanguageId=4 in the file picks the preselected entry.
    m_folder->writeSettings("ProjectCode=650101\r\nLanguageId=4\r\nTerminalCode=SHOP00065\r\n");
    TfrmLogin dialog(environment("650101"));
    dialog.show();
    auto *languages = dialog.findChild<QComboBox *>(QStringLiteral("cmbLanguage"));
    QVERIFY(languages);
    // With the combo the dialog is taller and the warning sits lower, at the WithLanguage
    // constants.
    QCOMPARE(dialog.height(), TfrmLogin::kHeightWithLanguage);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblWarning"))->y(), TfrmLogin::kWarningTopWithLanguage);
    QCOMPARE(languages->count(), 4);
    QCOMPARE(languages->currentText(), QStringLiteral("Deutsch")); // the file's LanguageId
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einloggen"));

    languages->setCurrentIndex(languages->findText(QStringLiteral("Fran\u00e7ais")));
    // setCurrentIndex does not emit activated, so the test emits it to stand for a user's choice.
    // The dialog switches to language 5 at once but does not touch the file.
    Q_EMIT languages->activated(languages->currentIndex());
    QCOMPARE(dialog.language(), 5);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Login"));
    QCOMPARE(button(dialog, "btnClear")->text(), QStringLiteral("Nettoyer"));
    QCOMPARE(m_folder->readSettings(), std::string("ProjectCode=650101\r\nLanguageId=4\r\nTerminalCode=SHOP00065\r\n"));

    // Saved only by a log-in; a wrong PIN saves nothing.
    logIn(dialog, QStringLiteral("1234"), QStringLiteral("1"));
    QCOMPARE(m_folder->readSettings(), std::string("ProjectCode=650101\r\nLanguageId=4\r\nTerminalCode=SHOP00065\r\n"));
    // Only a successful employee log-in writes the choice, replacing LanguageId=4 with 5 on the
    // same line.
    logIn(dialog, QStringLiteral("1234"), QString::fromLatin1(kPinOf1234));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_folder->readSettings(), std::string("ProjectCode=650101\r\nLanguageId=5\r\nTerminalCode=SHOP00065\r\n"));
    QVERIFY(dialog.languageChanged()); // the terminal ran in English

    // Without a LanguageId line: the current language is preselected and a choice adds the line.
    m_folder->writeSettings("ProjectCode=650101\r\nTerminalCode=SHOP00065\r\n[Debug]\r\nDebug=0\r\n");
    LoginEnvironment env = environment("650101");
    // With no LanguageId line, language 0 from the environment picks the preselected entry,
    // Nederlands.
    env.language = 0;
    TfrmLogin second(env);
    second.show();
    auto *secondLanguages = second.findChild<QComboBox *>(QStringLiteral("cmbLanguage"));
    QCOMPARE(secondLanguages->currentText(), QStringLiteral("Nederlands"));
    secondLanguages->setCurrentIndex(secondLanguages->findText(QStringLiteral("English")));
    Q_EMIT secondLanguages->activated(secondLanguages->currentIndex());
    // Empty number plus the trace password: accepted, yet the English choice is not written.
    logIn(second, QString(), QString::fromLatin1(kTracePassword));
    QCOMPARE(second.result(), int(QDialog::Accepted));
    // The trace password logs in without saving the language.
    QCOMPARE(m_folder->readSettings(), std::string("ProjectCode=650101\r\nTerminalCode=SHOP00065\r\n[Debug]\r\nDebug=0\r\n"));
    TfrmLogin third(env);
    third.show();
    auto *thirdLanguages = third.findChild<QComboBox *>(QStringLiteral("cmbLanguage"));
    thirdLanguages->setCurrentIndex(thirdLanguages->findText(QStringLiteral("English")));
    Q_EMIT thirdLanguages->activated(thirdLanguages->currentIndex());
    // An employee log-in adds LanguageId=1 at the end of the lines before the first section
    // header, ahead of [Debug], not at the end of the file.
    logIn(third, QStringLiteral("1234"), QString::fromLatin1(kPinOf1234));
    QCOMPARE(m_folder->readSettings(),
             std::string("ProjectCode=650101\r\nTerminalCode=SHOP00065\r\nLanguageId=1\r\n[Debug]\r\nDebug=0\r\n"));
}

void TfrmLoginTest::serviceLogIn()
{
    // A real service on loopback, reached through employeeServicePost, so these cases do not touch
    // m_serviceCalls.
    central::testing::RunningCentral service;
    const struct {
        const char *name;
        const char *project;
        int organisation;
        const char *number;
        const char *pin;
        bool accepted;
        const char *message; // the message box, when one shows
    } cases[] = {
        {"employee of this organisation", "220100", 1, "42", "1234", true, nullptr},
        {"wrong PIN", "220100", 1, "42", "1235", false, nullptr},
        {"unknown employee", "220100", 1, "44", "1234", false, nullptr},
        {"employee of another organisation", "220100", 1, "43", "4321", false,
         "Login data are linked to anothe organization"},
        {"PIN with leading zeros left out", "220200", 3, "7", "2468", true, nullptr},
        {"another project's employee", "220200", 3, "42", "1234", false, nullptr},
    };
    for (const auto &c : cases) {
        framework::TPDialog::clearRecentRequests();
        // Queues a "Yes" for a possible message box. clearNextAnswers at the end of each case
        // drops it when none showed.
        framework::TPDialog::setNextAnswer(1);
        LoginEnvironment env = environment(c.project);
        env.loginflexible = true;
        env.organizationId = c.organisation;
        env.servicePost = customers::employeeServicePost(service.host(), protocol::ClientOptions{});
        TfrmLogin dialog(env);
        dialog.show();
        logIn(dialog, QString::fromLatin1(c.number), QString::fromLatin1(c.pin));
        // Only the two cases marked true log in. Every refusal shows the warning, and only the
        // other-organisation case adds a message box.
        QCOMPARE(dialog.result() == QDialog::Accepted, c.accepted);
        // employeeNumber is the typed number when accepted and 0 otherwise.
        QCOMPARE(dialog.employeeNumber(), c.accepted ? QByteArray(c.number).toLongLong() : 0);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblWarning"))->isVisible(), !c.accepted);
        const QList<framework::DialogRequest> shown = framework::TPDialog::recentRequests();
        QCOMPARE(shown.size(), c.message ? 1 : 0);
        if (c.message)
            QCOMPARE(shown.front().text, QString::fromLatin1(c.message));
        framework::TPDialog::clearNextAnswers();
    }
    // Refusals from a service that answers are never sent to reportError.
    QVERIFY(m_reported.empty());
}

void TfrmLoginTest::serviceUnreachableIsReportedAndTheDialogStays()
{
    // A port on loopback where nothing listens.
    std::string host;
    {
        // Only its address is kept; the block destroys the stopped service before the dialog uses
        // that address.
        central::testing::RunningCentral stopped;
        host = stopped.host();
        stopped.stop();
    }
    LoginEnvironment env = environment();
    env.loginflexible = true;
    env.servicePost = customers::employeeServicePost(host, protocol::ClientOptions{});
    TfrmLogin dialog(env);
    dialog.show();
    logIn(dialog, QStringLiteral("42"), QStringLiteral("1234"));
    QVERIFY(dialog.isVisible());
    // An unreachable service counts as neither a refusal nor a message: no warning, no box, and
    // exactly one report under project "SW" that starts with the exception's type name.
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("lblWarning"))->isVisible());
    QVERIFY(framework::TPDialog::recentRequests().isEmpty());
    QCOMPARE(m_reported.size(), std::size_t(1));
    QCOMPARE(m_reported.front().project, std::string("SW"));
    QVERIFY2(m_reported.front().text.starts_with("protocol::ServiceError "), m_reported.front().text.c_str());
    QVERIFY(m_reported.front().text.find("1234") == std::string::npos); // the PIN goes nowhere
    // A failed call is no wrong PIN: Ok stays enabled.
    QVERIFY(button(dialog, "btnOk")->isEnabled());
}

// Creates the application object and runs every private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(TfrmLoginTest)
#include "tst_TfrmLogin.moc"
