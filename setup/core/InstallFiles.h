#pragma once

#include "InstallOwner.h"

#include <QString>

#include <optional>

#include <sys/types.h>

namespace setup {

// The modes the installer gives, whatever the umask says.
inline constexpr mode_t kFolderMode = 0755;
inline constexpr mode_t kProgramMode = 0755;
inline constexpr mode_t kPlainFileMode = 0644;
inline constexpr mode_t kOwnerOnlyMode = 0600;

// The path is a symbolic link (dangling or not). The installer never writes through one: as
// root it would write wherever the link points.
bool isSymLink(const QString &path);

// Creates the folder and every missing folder above it with `mode`, each made one given to
// `owner`; an existing folder (or link to one) is left as it is. False when a folder cannot be
// made or a part of the path is no folder.
bool makeFolders(const QString &path, mode_t mode, const std::optional<InstallOwner> &owner);

// Gives a file or folder the installer wrote its mode and owner; links are not followed.
bool settle(const QString &path, mode_t mode, const std::optional<InstallOwner> &owner);

} // namespace setup
