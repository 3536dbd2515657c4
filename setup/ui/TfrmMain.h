#pragma once

#include <Edition.h>
#include <InstallPlan.h>
#include <SetupSession.h>

#include <frame/TfrmBasic.h>

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace setup {

// The installer's one window: the language list cmbLanguage, the information line lblXiLoader,
// the buttons btnInstall (default) and btnCancel, and the rights line lblRights.
class TfrmMain : public framework::TfrmBasic {
    Q_OBJECT
public:
    explicit TfrmMain(SetupEnvironment env, QWidget *parent = nullptr);

    const Edition &edition() const { return m_edition; }
    // The version shown: the product program's own, without its build number.
    const QString &version() const { return m_version; }
    int language() const;

    // Escape and the window manager's close button cancel.
    void reject() override;

private:
    void applyLanguage();
    void install();
    void cancel();
    void end(int exitCode);

    SetupEnvironment m_env;
    Edition m_edition;
    SetupFile m_setupFile;
    QString m_version;
    QComboBox *m_cmbLanguage = nullptr;
    QLabel *m_lblXiLoader = nullptr;
    QPushButton *m_btnInstall = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QLabel *m_lblRights = nullptr;
    bool m_ended = false;
};

} // namespace setup
