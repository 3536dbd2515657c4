#pragma once

#include "Edition.h"

#include <QString>
#include <QStringList>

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
};

struct InstallOutcome {
    bool installed = false;
    QString installFolder;
    QString failure;   // why it failed, for standard error
    QStringList notes; // optional steps that were skipped or did not work
};

// The installation's steps:
//  - refused before anything changes: no usable station codes in Setup.ini, or no deployment
//    file beside the installer nor in the install folder (the terminal could not start);
//  - failed: a missing install root, an install folder that cannot be made, a product program
//    that is missing or cannot be copied;
//  - best effort: the optional programs, the settings files, the logo and the menu entries.
// Nothing is rolled back: files already copied stay.
InstallOutcome install(const InstallRequest &request);

// The product program beside the installer: the edition's file name, else the terminal as our
// build names it; empty when neither is there.
QString productProgramBeside(const QString &installerFolder, const Edition &edition);

// The folder an installation of `edition` below `root` goes to.
QString installFolderOf(const QString &root, const Edition &edition);

} // namespace setup
