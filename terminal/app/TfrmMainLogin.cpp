// The employee log-in at start-up: the dialog, and what a log-in changes on the main window.
#include "TfrmMain.h"

#include "ServiceSettingsTransport.h"

#include <LoginSecrets.h>
#include <TfrmLogin.h>
#include <Trace.h>

#include <dialogs/TPDialog.h>

#include <QGuiApplication>
#include <QScreen>

namespace terminal {

// Returns false when the login secrets cannot be read or the dialog is cancelled; otherwise
// applies the dialog's results to the window and returns true.
bool TfrmMain::runEmployeeLogin(const StartupOutcome &outcome)
{
    customers::LoginEnvironment env;
    env.projectCode = m_settings.ProjectCode;
    env.loginflexible = m_settings.loginflexible;
    env.organizationId = m_settings.OrganizationId;
    env.language = m_settings.LanguageId;
    env.settingsFile = m_env.folder.settingsFile();
    env.clock = m_env.clock;
    env.employeeNumber = m_employeeNumber;
    if (outcome.deployment) {
        auto secrets = customers::readLoginSecrets(outcome.deployment->file, m_env.folder.deploymentFile().toStdString());
        // A secrets error shows its message and ends the log-in before the dialog ever opens.
        if (const auto *error = std::get_if<customers::LoginSecretsError>(&secrets)) {
            framework::TPDialog::Message(QString::fromStdString(error->message));
            return false;
        }
        env.secrets = std::get<customers::LoginSecrets>(std::move(secrets));
        // Only this copy gets the lookup time-out; the outcome's client options stay as they were.
        protocol::ClientOptions client = outcome.client;
        client.timeoutMs = m_settings.serviceTimeouts.lookupMs;
        env.servicePost = customers::employeeServicePost(outcome.deployment->serviceHost, client);
    } else {
        // Without a deployment every service post throws a NotSent error.
        env.servicePost = [](const std::string &) -> std::string {
            throw protocol::ServiceError(protocol::ServiceError::Kind::NotSent, "No service is configured.");
        };
    }

    // The main window is still out of view: the dialog opens in the middle of the monitor.
    customers::TfrmLogin dialog(std::move(env));
    // Uses the chosen monitor if set, else the primary screen; with neither, the dialog keeps its
    // default position.
    const QScreen *monitor = m_monitor ? m_monitor.data() : QGuiApplication::primaryScreen();
    if (monitor)
        dialog.move(monitor->availableGeometry().center() - dialog.rect().center());
    // The flag is true only while the modal dialog runs.
    m_screen.loginDialogOpen = true;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    m_screen.loginDialogOpen = false;
    if (!confirmed)
        return false;

    m_employeeNumber = dialog.employeeNumber();
    // Diagnostic mode is switched on only when a card flow exists.
    if (dialog.diagnosticMode() && m_flow)
        m_flow->setDiagnosticMode(true);
    if (dialog.technician())
        setLookupFieldsShown(true);
    // The new language is stored first, so the reload and applySettings below see it.
    if (dialog.languageChanged()) {
        m_settings.LanguageId = dialog.language();
        protocol::Trace("frmTranslate.Translate(True)");
        reapplySettings(outcome);
    }
    return true;
}

// With a deployment the settings are fetched again using the settings time-out; without one only
// applySettings runs on the current settings.
void TfrmMain::reapplySettings(const StartupOutcome &outcome)
{
    if (outcome.deployment) {
        protocol::ClientOptions client = outcome.client;
        client.timeoutMs = m_settings.serviceTimeouts.settingsMs;
        LoadSettingsResult reloaded =
            LoadSettings(m_settings, serviceSettingsEnvironment(m_env.folder, *outcome.deployment, client), true);
        // The settings were fetched moments ago: a failure now keeps them and only changes the language.
        if (reloaded.ok())
            m_settings = std::move(reloaded.settings);
        else
            protocol::Trace("Settings not reloaded: " + reloaded.message.toStdString());
    }
    // Runs whether or not a reload happened or succeeded.
    applySettings();
}

} // namespace terminal
