#pragma once

#include <QString>

namespace setup {

// The product an installer installs, decided by the installer's own file name.
struct Edition {
    QString productFileName; // the program's file name and the install folder's name
    QString displayName;
    QString applicationTitle; // empty: the installer keeps its own
    bool germanOnly = false;  // the language is fixed to German
    bool showRightsLine = true;
};

// The edition of an installer whose program file is named `installerFileName`.
Edition editionOf(const QString &installerFileName);

} // namespace setup
