#pragma once

#include "LoadSettings.h"
#include "ProgramFolder.h"
#include "TerminalSettings.h"

#include <DeploymentConfig.h>
#include <ServiceClient.h>

#include <QString>

#include <optional>

namespace terminal {

// Outcome of the terminal's start: either everything the main window needs, or the message
// that the user sees before the program ends.
struct StartupOutcome {
    enum class Status {
        Ready,
        DeploymentInvalid, // Settings/Deployment.ini missing, wrong or open to others: names the file and
                           // the key or the command that mends it
        NoConnection,      // the connectivity test failed
        InvalidProject,    // the station's file has no valid project or terminal code
        SettingsFailed,    // the settings call failed or named no valid project (error 1025)
    };

    Status status = Status::Ready;
    QString message;
    std::optional<protocol::DeploymentConfig> deployment;
    TerminalSettings settings;
    protocol::ClientOptions client; // proxy settings and the scheme the connectivity test chose

    bool ready() const { return status == Status::Ready; }
};

// The program's exit code after a start that did not get ready: what failed.
int startupExitCode(StartupOutcome::Status status);

inline constexpr char16_t kNoConnectionMessage[] = u"Stampwise kan geen internet verbinding maken..";

// Deployment configuration, connectivity test and settings, in that order. Configures the
// trace file and the error report for the rest of the run. Shows nothing and ends nothing:
// the caller does both.
StartupOutcome runStartup(const ProgramFolder &folder);

} // namespace terminal
