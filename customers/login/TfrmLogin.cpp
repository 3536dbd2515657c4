/*
 * Builds and runs the modal employee log-in: two masked fields, a touch keypad that feeds key
 * events to the focused field, Clear and Ok, a warning and, for 65-series projects, a language
 * combo. Ok goes through btnOkClick(), which defers to the throttle and then checks the number
 * with the employee service or locally; failure paths end in refuse(), success paths in
 * loggedIn(). refuse() records the failure, and updateWait() turns the remaining time into a
 * disabled Ok, a countdown label and a refresh timer. The chosen language is written back to the
 * settings file only after an employee log-in.
 */
#include "TfrmLogin.h"

#include "EmployeeLoginCall.h"
#include "LocalLogin.h"
#include "LoginTexts.h"

#include <CodePage.h>
#include <ErrorReport.h>
#include <MainLoopRules.h>
#include <ProgramError.h>
#include <ReplyList.h>
#include <SettingsFile.h>
#include <Trace.h>

#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace customers {
namespace {

constexpr int kWidth = 300;
constexpr int kMargin = 16;
constexpr int kFieldHeight = 28;
constexpr int kButtonHeight = 26;
constexpr int kKey = 50;
constexpr int kKeyGap = 5;
constexpr int kKeypadTop = 118;
// Centres the three-key-wide keypad: (300 - 150 - 10) / 2 = 70.
constexpr int kKeypadLeft = (kWidth - 3 * kKey - 2 * kKeyGap) / 2;
// Refreshes the countdown four times a second, so the shown whole seconds stay close to the true
// remaining time.
constexpr int kWaitRefreshMs = 250;
constexpr std::string_view kLoginProject = "SW"; // project text of the log-in's error reports
constexpr std::string_view kLanguageKey = "LanguageId";

// Keypad rows as on a till: 7 8 9 / 4 5 6 / 1 2 3 / Del 0 Tab.
constexpr int kDigitRow[10] = {3, 2, 2, 2, 1, 1, 1, 0, 0, 0};
// Indexed by digit together with kDigitRow: digit 0 sits at row 3, column 1, between Del and Tab;
// digit 7 at row 0, column 0.
constexpr int kDigitColumn[10] = {1, 0, 1, 2, 0, 1, 2, 0, 1, 2};

QPushButton *keypadButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus); // the focused field keeps the focus
    button->setAutoDefault(false);
    return button;
}

int languageOrDefault(int language, int fallback)
{
    // Ids outside 0..6, such as 9 in a hand-edited settings file, fall back to the given language.
    return language >= 0 && language <= 6 ? language : fallback;
}

} // namespace

TfrmLogin::TfrmLogin(LoginEnvironment env, QWidget *parent) : QDialog(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("frmLogin"));
    setModal(true);
    // Without a supplied clock the system clock is used; the throttle and the countdown both read
    // its ticks.
    if (!m_env.clock)
        m_env.clock = std::make_shared<terminal::mainloop::SystemClock>();
    m_employee = m_env.employeeNumber;
    m_language = m_env.language;
    // Only these projects get the language choice; for others nothing is read from or written to
    // the settings file.
    m_languageChoice = terminal::mainloop::isSixtyFiveSeries(m_env.projectCode);

    // The station's own choice of language, for the projects that let the staff choose it.
    if (m_languageChoice) {
        const terminal::SettingsFile file(m_env.settingsFile);
        // The terminal's language is the default both for the parse and for the range check.
        m_language = languageOrDefault(
            protocol::toIntDefault(file.keyValue(kLanguageKey).value_or(std::string()), m_env.language), m_env.language);
    }

    m_lblUsername = new QLabel(this);
    m_lblUsername->setObjectName(QStringLiteral("lblUsername"));
    m_lblUsername->setGeometry(kMargin, 4, kWidth - 2 * kMargin, 20);
    m_edtUsername = new QLineEdit(this);
    m_edtUsername->setObjectName(QStringLiteral("edtUsername"));
    // The employee number is masked as well as the PIN.
    m_edtUsername->setEchoMode(QLineEdit::Password);
    m_edtUsername->setGeometry(kMargin, 24, kWidth - 2 * kMargin, kFieldHeight);
    m_lblPassword = new QLabel(this);
    m_lblPassword->setObjectName(QStringLiteral("lblPassword"));
    m_lblPassword->setGeometry(kMargin, 52, kWidth - 2 * kMargin, 20);
    m_edtPassword = new QLineEdit(this);
    m_edtPassword->setObjectName(QStringLiteral("edtPassword"));
    m_edtPassword->setEchoMode(QLineEdit::Password);
    m_edtPassword->setGeometry(kMargin, 72, kWidth - 2 * kMargin, kFieldHeight);
    // The filter hides the warning on any key typed into a field; see eventFilter().
    for (QLineEdit *field : {m_edtUsername, m_edtPassword})
        field->installEventFilter(this);

    m_lblWait = new QLabel(this);
    m_lblWait->setObjectName(QStringLiteral("lblWait"));
    m_lblWait->setStyleSheet(QStringLiteral("color: red"));
    m_lblWait->setGeometry(kMargin, 100, kWidth - 2 * kMargin, 18);
    m_lblWait->hide();
    // Runs only while a wait is counted down: updateWait() starts it while time remains and stops
    // it at zero.
    m_tmrWait = new QTimer(this);
    m_tmrWait->setObjectName(QStringLiteral("tmrWait"));
    m_tmrWait->setInterval(kWaitRefreshMs);
    connect(m_tmrWait, &QTimer::timeout, this, &TfrmLogin::updateWait);

    buildKeypad();

    // Keypad, then Clear and Ok, end above the warning.
    const int buttonsTop = kKeypadTop + 4 * (kKey + kKeyGap);
    // The buttons start at 118 + 4 * 55 = 338, under the four keypad rows, and are (300 - 32 - 5)
    // / 2 = 131 wide each; 338 + 26 + 5 = 369 leaves a gap before the warning.
    const int half = (kWidth - 2 * kMargin - kKeyGap) / 2;
    m_btnClear = new QPushButton(this);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnClear->setFocusPolicy(Qt::NoFocus);
    m_btnClear->setAutoDefault(false);
    m_btnClear->setGeometry(kMargin, buttonsTop, half, kButtonHeight);
    // Clear empties only the focused field, so a typed number survives clearing a mistyped PIN.
    connect(m_btnClear, &QPushButton::clicked, this, [this] {
        hideWarning();
        focusedField()->clear();
    });
    m_btnOk = new QPushButton(QStringLiteral("Ok"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setFocusPolicy(Qt::NoFocus);
    // Ok is the default button, so Enter in a field presses it; it takes no focus, so typing stays
    // in the fields.
    m_btnOk->setDefault(true);
    m_btnOk->setGeometry(kMargin + half + kKeyGap, buttonsTop, half, kButtonHeight);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmLogin::btnOkClick);

    m_lblWarning = new QLabel(this);
    m_lblWarning->setObjectName(QStringLiteral("lblWarning"));
    m_lblWarning->setStyleSheet(QStringLiteral("color: red"));
    m_lblWarning->setAlignment(Qt::AlignCenter);
    m_lblWarning->hide();

    if (m_languageChoice) {
        m_cmbLanguage = new QComboBox(this);
        m_cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
        for (const LanguageItem &item : kLoginLanguages)
            m_cmbLanguage->addItem(QString::fromUtf16(item.text), item.language);
        // Selects the item whose data is the current language; an id not among the four items,
        // such as 6, gives index -1 and no selection.
        m_cmbLanguage->setCurrentIndex(m_cmbLanguage->findData(m_language));
        // The combo sits at kWarningTop + 6 = 375, and the warning moves down to 412 to make room
        // for its 28 pixels.
        m_cmbLanguage->setGeometry(kMargin, kWarningTop + 6, kWidth - 2 * kMargin, kFieldHeight);
        // activated fires only on a user choice, so the selection made above does not count as a
        // chosen language.
        connect(m_cmbLanguage, &QComboBox::activated, this, &TfrmLogin::chooseLanguage);
    }
    const int warningTop = m_languageChoice ? kWarningTopWithLanguage : kWarningTop;
    const int height = m_languageChoice ? kHeightWithLanguage : kHeight;
    // The warning fills from its top to the dialog's bottom: 394 - 369 = 25 pixels, or 430 - 412 =
    // 18 with the language choice.
    m_lblWarning->setGeometry(kMargin, warningTop, kWidth - 2 * kMargin, height - warningTop);
    setFixedSize(kWidth, height);

    // Runs once all widgets exist, since applyCaptions() writes to every label and button and
    // calls updateWait().
    applyCaptions();
    (m_edtUsername->text().isEmpty() ? m_edtUsername : m_edtPassword)->setFocus();
}

void TfrmLogin::buildKeypad()
{
    // Keys are 50 pixels square on a 55-pixel pitch: Tab at row 3, column 2 lands at x = 70 + 110
    // = 180, y = 118 + 165 = 283.
    const auto place = [](QPushButton *button, int row, int column) {
        button->setGeometry(kKeypadLeft + column * (kKey + kKeyGap), kKeypadTop + row * (kKey + kKeyGap), kKey, kKey);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        QPushButton *button = keypadButton(this, QStringLiteral("btn%1").arg(digit), QString::number(digit));
        place(button, kDigitRow[digit], kDigitColumn[digit]);
        // Each digit goes in as a key event, so the field handles it as it would a typed key.
        connect(button, &QPushButton::clicked, this, [this, digit] { sendKey(Qt::Key_0 + digit, QString::number(digit)); });
        m_digits.append(button);
    }
    m_btnDel = keypadButton(this, QStringLiteral("btnDel"), QStringLiteral("Del"));
    place(m_btnDel, 3, 0);
    // Removes the last typed character: the fields are masked, so the caret is not seen and
    // stays at the end.
    connect(m_btnDel, &QPushButton::clicked, this, [this] { sendKey(Qt::Key_Backspace, QString()); });
    m_btnTab = keypadButton(this, QStringLiteral("btnTab"), QStringLiteral("Tab"));
    place(m_btnTab, 3, 2);
    // Tab switches between the two fields and hides the warning, as typing would.
    connect(m_btnTab, &QPushButton::clicked, this, [this] {
        hideWarning();
        (m_edtUsername->hasFocus() ? m_edtPassword : m_edtUsername)->setFocus();
    });
}

void TfrmLogin::applyCaptions()
{
    const LoginCaptions captions = loginCaptions(m_language);
    setWindowTitle(captions.title);
    m_lblUsername->setText(captions.number);
    m_lblPassword->setText(captions.pin);
    m_lblWarning->setText(captions.warning);
    m_btnClear->setText(captions.clear);
    // Re-runs the countdown text, so a wait already on screen switches to the new language at
    // once.
    updateWait();
}

void TfrmLogin::chooseLanguage(int index)
{
    // A negative index is ignored rather than read as item data.
    if (index < 0)
        return;
    m_language = m_cmbLanguage->itemData(index).toInt();
    // Only a choice made here lets saveLanguage() write the settings file.
    m_languageChosen = true;
    applyCaptions();
}

QLineEdit *TfrmLogin::focusedField() const
{
    // When neither field has focus, keypad input goes to the PIN field.
    return m_edtUsername->hasFocus() ? m_edtUsername : m_edtPassword;
}

void TfrmLogin::sendKey(int key, const QString &text)
{
    hideWarning();
    QLineEdit *field = focusedField();
    // Press and release are both sent, so the field sees a complete keystroke.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeypadModifier, text);
    QCoreApplication::sendEvent(field, &release);
}

void TfrmLogin::hideWarning()
{
    m_lblWarning->hide();
}

void TfrmLogin::btnOkClick()
{
    hideWarning();
    // A click during the wait does nothing; the check stays here because btnOkClick() is public
    // and can be called while Ok is disabled.
    if (m_throttle.remainingMs(m_env.clock->tickMs()) > 0)
        return;
    protocol::Trace("try login");
    // Read with default 0 and range 0..999999999; number 0 always takes the local path below.
    const long long number = protocol::toIntDefault(m_edtUsername->text().trimmed().toStdString(), 0,
                                                    protocol::IntRange{0, 999999999});
    const std::string pin = terminal::toWire(m_edtPassword->text());
    // A number above kMaxEmployeeNumber counts as a wrong log-in and feeds the throttle without
    // being checked.
    if (number > kMaxEmployeeNumber) {
        refuse();
        return;
    }
    // The service is asked only when loginflexible is on and a number was typed; the trace
    // password without a number is checked locally.
    if (m_env.loginflexible && number > 0)
        serviceLogin(number, pin);
    else
        localLoginAttempt(number, pin);
}

void TfrmLogin::serviceLogin(long long number, const std::string &pin)
{
    std::string reply;
    try {
        // The exception path returns without refuse(), so a failed call neither shows the warning
        // nor counts toward the throttle.
        reply = m_env.servicePost(employeeLoginTarget(m_env.projectCode, number, pin));
    } catch (const std::exception &error) {
        // Reported, not shown: the dialog stays open for another try.
        const std::string text = terminal::mainloop::errorText(error);
        if (m_env.reportError)
            m_env.reportError(kLoginProject, text);
        else
            protocol::ReportProgramError(kLoginProject, text);
        return;
    }
    // A reply that does not parse as success counts as a wrong PIN.
    const auto answer = parseEmployeeLoginReply(reply);
    if (!answer) {
        refuse();
        return;
    }
    // Another organisation is refused unless the project accepts every organisation; the message
    // is shown before the usual refusal.
    if (answer->organizationId != m_env.organizationId && !acceptsEveryOrganisation(m_env.projectCode)) {
        m_edtPassword->clear();
        framework::TPDialog::Message(otherOrganisationMessage(m_language), this);
        refuse();
        return;
    }
    m_employee = number;
    saveLanguage();
    loggedIn();
}

void TfrmLogin::localLoginAttempt(long long number, const std::string &pin)
{
    // m_employee is passed, so once an employee is set, another employee's PIN is refused, as the
    // tests show.
    const LocalLoginOutcome outcome = localLogin(m_env.secrets, number, pin, m_employee);
    if (!outcome.loggedIn()) {
        refuse();
        return;
    }
    m_employee = outcome.employeeNumber;
    m_diagnostic = outcome.diagnosticMode;
    // Trace access and technician log-ins save no language; only an employee log-in writes it.
    m_technician = outcome.kind == LocalLoginOutcome::Kind::Technician;
    if (outcome.kind == LocalLoginOutcome::Kind::Employee)
        saveLanguage();
    loggedIn();
}

void TfrmLogin::refuse()
{
    // Each refusal empties the PIN field first, so no wrong PIN stays typed.
    m_edtPassword->clear();
    m_lblWarning->show();
    m_throttle.recordFailure(m_env.clock->tickMs());
    // Called right after recording, so Ok is disabled at once from the third failure on.
    updateWait();
}

void TfrmLogin::loggedIn()
{
    m_edtPassword->clear();
    m_tmrWait->stop();
    // The PIN field is emptied and the countdown stopped before the dialog closes as accepted.
    accept();
}

void TfrmLogin::saveLanguage()
{
    if (!m_languageChosen)
        return;
    terminal::SettingsFile file(m_env.settingsFile);
    // The settings file is written only when it already exists; a missing file is not created.
    if (!file.exists())
        return;
    protocol::Trace("try save " + m_env.settingsFile.toStdString());
    file.writeKey(kLanguageKey, std::to_string(m_language));
}

void TfrmLogin::updateWait()
{
    const qint64 remaining = m_throttle.remainingMs(m_env.clock->tickMs());
    m_btnOk->setEnabled(remaining == 0);
    m_lblWait->setVisible(remaining > 0);
    if (remaining == 0) {
        m_tmrWait->stop();
        return;
    }
    // Rounds up to whole seconds: 4001 ms shows 5 and 1 ms shows 1, so the count never shows 0
    // while Ok is disabled.
    m_lblWait->setText(waitMessage(m_language, static_cast<int>((remaining + 999) / 1000)));
    // Starting only when inactive keeps each refresh from restarting the 250 ms period.
    if (!m_tmrWait->isActive())
        m_tmrWait->start();
}

void TfrmLogin::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the window's close button do nothing; Escape still declines the log-in.
    event->ignore();
}

void TfrmLogin::reject()
{
    // Only an Ok answer closes the dialog as rejected; any other answer leaves it open.
    if (framework::TPDialog::Question(endQuestion(m_language), this) == framework::mrOk)
        QDialog::reject();
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Any key typed into a field hides the warning.
    if (event->type() == QEvent::KeyPress && (watched == m_edtUsername || watched == m_edtPassword))
        hideWarning();
    // The event is passed on, so the key still reaches the field.
    return QDialog::eventFilter(watched, event);
}

} // namespace customers
