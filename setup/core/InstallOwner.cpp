/*
 * Chooses the user an installation belongs to from the effective uid, an --owner option and a sudo
 * uid. Each candidate is looked up in the user database by name or number and copied into an
 * InstallOwner. A failure comes back as an error text instead of an owner. The owner's home folder
 * also gives the desktop and menu folders.
 */
#include "InstallOwner.h"

#include <QDir>

#include <pwd.h>

namespace setup {
namespace {

// The passwd fields are copied into QStrings at once, because getpwnam and getpwuid return storage
// that the next lookup overwrites; a null entry, meaning no such user, gives nullopt.
std::optional<InstallOwner> ownerOf(const passwd *entry)
{
    if (!entry)
        return std::nullopt;
    return InstallOwner{entry->pw_uid, entry->pw_gid, QString::fromLocal8Bit(entry->pw_name),
                        QString::fromLocal8Bit(entry->pw_dir)};
}

std::optional<InstallOwner> ownerById(const QString &text)
{
    // Text that is not a plain unsigned number, such as a user name or a negative number, is never
    // looked up as a uid.
    bool isNumber = false;
    const uint uid = text.toUInt(&isNumber);
    return isNumber ? ownerOf(::getpwuid(static_cast<uid_t>(uid))) : std::nullopt;
}

std::optional<InstallOwner> ownerByNameOrId(const QString &text)
{
    // The name is tried first, so a user whose name is all digits wins over the uid of the same
    // number.
    if (auto byName = ownerOf(::getpwnam(text.toLocal8Bit().constData())))
        return byName;
    return ownerById(text);
}

} // namespace

OwnerChoice chooseOwner(uid_t effectiveUid, const QString &ownerOption, const QString &sudoUid)
{
    // A normal user always installs for themselves; --owner may only name that same uid, by name
    // or by number.
    if (effectiveUid != 0) {
        const auto self = ownerOf(::getpwuid(effectiveUid));
        if (!self)
            return {std::nullopt, QStringLiteral("the user %1 is not known").arg(effectiveUid)};
        if (!ownerOption.isEmpty()) {
            const auto named = ownerByNameOrId(ownerOption);
            // An --owner that names nobody is refused here too, with the same message.
            if (!named || named->uid != self->uid)
                return {std::nullopt, QStringLiteral("--owner %1: only root installs for another user").arg(ownerOption)};
        }
        return {self, {}};
    }
    // As root, the order is: the --owner user, then the sudo caller, then root itself.
    if (!ownerOption.isEmpty()) {
        if (auto named = ownerByNameOrId(ownerOption))
            return {named, {}};
        return {std::nullopt, QStringLiteral("--owner %1: no such user").arg(ownerOption)};
    }
    if (!sudoUid.isEmpty()) {
        // SUDO_UID is taken only as a number, never as a name.
        if (auto invoking = ownerById(sudoUid))
            return {invoking, {}};
        return {std::nullopt, QStringLiteral("SUDO_UID=%1 names no user; name the owner with --owner USER").arg(sudoUid)};
    }
    if (auto root = ownerOf(::getpwuid(0)))
        return {root, {}};
    return {std::nullopt, QStringLiteral("root is not in the user database; name the owner with --owner USER")};
}

QString desktopFolderOf(const InstallOwner &owner)
{
    // Example: a home of /home/u gives /home/u/Desktop.
    return QDir(owner.home).filePath(QStringLiteral("Desktop"));
}

QString menuFolderOf(const InstallOwner &owner)
{
    return QDir(owner.home).filePath(QStringLiteral(".local/share/applications"));
}

} // namespace setup
