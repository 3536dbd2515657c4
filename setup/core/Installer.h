#pragma once

#include "Edition.h"
#include "InstallOwner.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace setup {

// Where one installation goes and what it was asked for.
struct InstallRequest {
    QString installerFolder; // the folder the installer lies in, with the files it installs
    Edition edition;
    QString installRoot;     // the install folder is created below it
    int language = 1;        // the installer's language (SetupTexts.h)
    QString desktopFolder;   // the user's desktop
    QString menuFolder;      // the user's applications menu
    QString systemMenuFolder; // the system's applications menu; skipped when empty or not writable
    std::optional<InstallOwner> owner; // whose installation it is; root gives them every file it writes
};

struct InstallOutcome {
    bool installed = false;
    QString installFolder;
    QString failure;   // why it failed, for standard error
    QStringList notes;   // optional steps that were skipped or did not work
    QStringList remarks; // what the person installing should know: whose it is, what was kept
};

// The installation's steps:
//  - refused before anything changes: no usable station codes in Setup.ini, no deployment file
//    beside the installer nor in the install folder (the terminal could not start), or an install
//    folder, Settings folder, Settings.ini or Deployment.ini that is a symbolic link;
//  - failed: a missing install root, an install folder that cannot be made, a product program
//    that is missing or cannot be copied, a Deployment.ini that cannot be written;
//  - best effort: the optional programs, Settings.ini, the logo and the menu entries.
// An existing Settings.ini keeps every line: only the station's codes and the language line
// change, and its earlier text is kept beside it as Settings.ini.bak. Every folder and file gets
// its mode explicitly (the umask does not count) and belongs to the request's owner.
// Nothing is rolled back: files already copied stay.
InstallOutcome install(const InstallRequest &request);

// The product program beside the installer: the edition's file name, else the terminal as our
// build names it; empty when neither is there.
QString productProgramBeside(const QString &installerFolder, const Edition &edition);

// The folder an installation of `edition` below `root` goes to.
QString installFolderOf(const QString &root, const Edition &edition);

} // namespace setup
