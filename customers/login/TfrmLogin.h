#pragma once

#include "EmployeeLoginService.h"
#include "LoginSecrets.h"
#include "LoginThrottle.h"

#include <Clock.h>

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace customers {

// What the log-in dialog needs from the terminal.
struct LoginEnvironment {
    std::string projectCode;
    bool loginflexible = false; // employee numbers are checked by the service
    int organizationId = 0;
    int language = 1;           // the terminal's language id when the dialog opens
    QString settingsFile;       // Settings/Settings.ini: the language choice is kept there
    LoginSecrets secrets;
    EmployeeServicePost servicePost;
    // Errors of the service call: ReportProgramError when empty.
    std::function<void(std::string_view project, std::string_view errorText)> reportError;
    std::shared_ptr<const terminal::mainloop::Clock> clock;
    long long employeeNumber = 0; // already logged in during this run
};

// The employee log-in ("frmLogin"): employee number (edtUsername) and PIN (edtPassword), both
// masked, typed on a touch keypad or the keyboard. Checked by the employee service when
// `loginflexible` is on and a number is typed, else locally (trace password, technician,
// derived PIN). 65-series projects also choose the language (cmbLanguage).
//
// Accepted means logged in. A wrong number or PIN empties the PIN field and shows the warning;
// after repeated wrong PINs Ok stays disabled for a growing while, counted down in lblWait.
// The PIN is never traced or kept after the dialog.
class TfrmLogin : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHeight = 394;
    static constexpr int kHeightWithLanguage = 430;
    static constexpr int kWarningTop = 369;
    static constexpr int kWarningTopWithLanguage = 412;

    explicit TfrmLogin(LoginEnvironment env, QWidget *parent = nullptr);

    long long employeeNumber() const { return m_employee; }
    bool diagnosticMode() const { return m_diagnostic; }
    // The technician logged in: the hand-lookup fields show on the main window.
    bool technician() const { return m_technician; }
    int language() const { return m_language; }
    // A language was chosen that differs from the terminal's when the dialog opened.
    bool languageChanged() const { return m_languageChosen && m_language != m_env.language; }

    void btnOkClick();
    // Escape: declining ends the terminal, so it is asked first; a stray key changes nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildKeypad();
    void applyCaptions();
    void chooseLanguage(int index);
    QLineEdit *focusedField() const;
    void sendKey(int key, const QString &text);
    void hideWarning();
    void serviceLogin(long long number, const std::string &pin);
    void localLoginAttempt(long long number, const std::string &pin);
    void refuse();
    void loggedIn();
    void saveLanguage();
    void updateWait();

    LoginEnvironment m_env;
    LoginThrottle m_throttle;
    bool m_languageChoice = false;
    int m_language = 1;
    bool m_languageChosen = false;
    long long m_employee = 0;
    bool m_diagnostic = false;
    bool m_technician = false;

    QLabel *m_lblUsername = nullptr;
    QLabel *m_lblPassword = nullptr;
    QLineEdit *m_edtUsername = nullptr;
    QLineEdit *m_edtPassword = nullptr;
    QList<QPushButton *> m_digits;
    QPushButton *m_btnDel = nullptr;
    QPushButton *m_btnTab = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnOk = nullptr;
    QComboBox *m_cmbLanguage = nullptr;
    QLabel *m_lblWarning = nullptr;
    QLabel *m_lblWait = nullptr;
    QTimer *m_tmrWait = nullptr;
};

} // namespace customers
