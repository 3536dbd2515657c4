/*
 * Maps a start-up status to the program's exit code, and runs the start sequence. The deployment
 * file is checked and loaded first. Trace and error report are then configured from the station's
 * settings file. The connectivity test runs within the settings time-out, and the settings call
 * fills the outcome. Each failing step sets its status and message and returns at once, so later
 * fields keep their defaults; only the settings step stores what it loaded even when it fails.
 */
#include "StartupSequence.h"

#include "ServiceSettingsTransport.h"
#include "ServiceTimeouts.h"

#include <ConnectionTest.h>
#include <ExitCodes.h>
#include <DateTimeFormats.h>
#include <ErrorReport.h>
#include <Trace.h>
#include <calls/ServiceCallWait.h>

namespace terminal {

int startupExitCode(StartupOutcome::Status status)
{
    switch (status) {
    case StartupOutcome::Status::Ready:
        return program::kExitOk;
    case StartupOutcome::Status::DeploymentInvalid:
    case StartupOutcome::Status::InvalidProject:
        return program::kExitConfiguration;
    case StartupOutcome::Status::NoConnection:
    case StartupOutcome::Status::SettingsFailed:
        return program::kExitUnavailable;
    }
    // Reached only for a value outside the enumerators, since every named status returns inside
    // the switch.
    return program::kExitFailure;
}

StartupOutcome runStartup(const ProgramFolder &folder)
{
    StartupOutcome outcome;

    // A deployment file others may read is refused before anything of it is used.
    const std::string deploymentFile = folder.deploymentFile().toStdString();
    const auto openToOthers = protocol::secretFilePermissionError(deploymentFile);
    // A permission error takes the place of the loaded configuration, so both kinds of failure
    // leave through the one DeploymentError branch below.
    auto loaded = openToOthers ? std::variant<protocol::DeploymentConfig, protocol::DeploymentError>(*openToOthers)
                               : protocol::loadDeploymentConfig(deploymentFile);
    if (const auto *error = std::get_if<protocol::DeploymentError>(&loaded)) {
        outcome.status = StartupOutcome::Status::DeploymentInvalid;
        outcome.message = QString::fromStdString(error->message);
        return outcome;
    }
    outcome.deployment = std::get<protocol::DeploymentConfig>(std::move(loaded));
    const protocol::DeploymentConfig &deployment = *outcome.deployment;

    // The trace switch lives in the station's settings file; read it before the first call so
    // that the start-up steps are traced.
    SettingsFile stationFile(folder.settingsFile());
    // A missing Debug key counts as trace off; only the exact text "1" turns tracing on.
    const bool traceOn = stationFile.iniValue("Debug", "Debug").value_or("") == "1";
    protocol::configureTrace(folder.traceFile().toStdString(), traceOn, &shortDateLongTime);
    const ServiceTimeouts timeouts = readServiceTimeouts(stationFile);
    protocol::ErrorReportConfig report = protocol::errorReportConfigFor(deployment, folder.root().toStdString());
    // The station file's report time-out replaces whatever time-out errorReportConfigFor set from
    // the deployment.
    report.timeoutMs = timeouts.reportMs;
    protocol::configureErrorReport(std::move(report));

    outcome.client = protocol::clientOptionsFor(deployment);
    std::optional<protocol::ProxyScheme> scheme;
    // The connectivity test and the settings call run within the settings time-out.
    protocol::ClientOptions settingsCall = outcome.client;
    // A copy: only the connectivity test and the settings call get the settings time-out, and
    // outcome.client keeps the time-out that clientOptionsFor gave.
    settingsCall.timeoutMs = timeouts.settingsMs;
    const bool connected = framework::waitForServiceCall([&] {
        return protocol::TestConnection(deployment.serviceHost, settingsCall, folder.connectionLog().toStdString(), &scheme);
    });
    if (!connected) {
        outcome.status = StartupOutcome::Status::NoConnection;
        outcome.message = QString::fromUtf16(kNoConnectionMessage);
        return outcome;
    }
    // scheme stays empty unless the test sets it; a chosen scheme goes into both option sets, so
    // the settings call and the caller's later calls use it.
    if (scheme) {
        outcome.client.proxyScheme = *scheme;
        settingsCall.proxyScheme = *scheme;
    }

    SettingsEnvironment env = serviceSettingsEnvironment(folder, deployment, settingsCall);
    LoadSettingsResult settings = LoadSettings(TerminalSettings{}, env, false);
    outcome.settings = std::move(settings.settings);
    if (!settings.ok()) {
        // Any failure other than InvalidProject is reported as SettingsFailed.
        outcome.status = settings.status == LoadSettingsResult::Status::InvalidProject
            ? StartupOutcome::Status::InvalidProject
            : StartupOutcome::Status::SettingsFailed;
        outcome.message = settings.message;
    }
    return outcome;
}

} // namespace terminal
