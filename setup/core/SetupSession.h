#pragma once

#include "Edition.h"
#include "Installer.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace setup {

// What an installer run needs from outside: where it lies, where it installs, the desktop's
// folders and services. The program fills it from its own file, its options and the platform.
struct SetupEnvironment {
    QString installerPath; // the installer's program file as started: its name decides the edition
    QString installRoot;
    QString desktopFolder;
    QString menuFolder;
    QString systemMenuFolder;
    QString systemLanguageName; // the system's language, named in that language
    int language = -1;          // asked for on the command line; -1: none
    std::optional<InstallOwner> owner; // whose installation it is (chooseOwner)
    std::function<void(const QUrl &)> openUrl;    // the rights line's site
    std::function<void(int exitCode)> endProgram; // after the last dialog
};

// The language the installer starts with: German for an edition fixed to it, else the one asked
// for, else Dutch or English by the system's language.
int startLanguage(const Edition &edition, int asked, const QString &systemLanguageName);

InstallRequest installRequest(const SetupEnvironment &env, const Edition &edition, int language);

// Installs without a window: the outcome on standard output and error, the exit code back.
int installUnattended(const SetupEnvironment &env);

// Says on standard error what the installation skipped or why it failed, on standard output
// where it went, whose it is and what it kept; the exit code back.
int reportOutcome(const InstallOutcome &outcome);

// What the window's last dialog says: the success text and the remarks, or the failure text and
// the reason.
QString outcomeText(const InstallOutcome &outcome, const QString &success, const QString &failure);

} // namespace setup
