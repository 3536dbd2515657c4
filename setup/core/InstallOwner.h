#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace setup {

// The user an installation belongs to: the installed folder, its files and the menu entries are
// theirs, so that the shop's user can start the terminal and the terminal can write its files.
struct InstallOwner {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
    QString home; // their home folder: their desktop and menu entries go below it
};

struct OwnerChoice {
    std::optional<InstallOwner> owner;
    QString error; // why no owner could be chosen
};

// Whose installation it is. Started by a user: that user (`ownerOption` may only name them).
// Started as root: the user named by `ownerOption` (name or number), else the user who ran sudo
// (`sudoUid`), else root.
OwnerChoice chooseOwner(uid_t effectiveUid, const QString &ownerOption, const QString &sudoUid);

// The owner's desktop and applications menu, for an installation made as root for another user.
QString desktopFolderOf(const InstallOwner &owner);
QString menuFolderOf(const InstallOwner &owner);

} // namespace setup
