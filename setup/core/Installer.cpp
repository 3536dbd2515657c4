/*
 * Carries out an installation from the files beside the installer into the install folder.
 * install() checks the station codes, the deployment file and links in an earlier installation
 * before anything is created. It then makes the folders and copies the program, its optional
 * companions, the deployment file, Settings.ini, the logo and the desktop and menu entries,
 * settling each with its mode and owner. A step that leaves no usable installation sets
 * outcome.failure and returns with installed false. Smaller problems are added to notes and the
 * run goes on. The entries come last because they name the program and the logo.
 */
#include "Installer.h"

#include "InstallFiles.h"
#include "InstallPlan.h"

#include <IniFile.h>
#include <OwnerOnlyFile.h>
#include <SettingsFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace setup {
namespace {

// The terminal's companions in its own folder: the keyboard hook and the camera reader.
constexpr const char16_t *kOptionalPrograms[] = {u"libKeyboardHook.so", u"lensreader"};

// Copies `source` over `target` by way of a new file beside it: a running program's file is
// replaced, never written into.
bool replaceFile(const QString &source, const QString &target)
{
    // The new file sits in the target's folder, so rename() swaps it in within one file system and
    // a running copy keeps its old file.
    const QString fresh = target + QStringLiteral(".new");
    // A stale .new file is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh))
        return false;
    // When the rename fails, the copy is removed so no .new file is left behind.
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(fresh);
        return false;
    }
    return QFileInfo(target).isFile();
}

bool writeTextFile(const QString &path, const std::string &text)
{
    QSaveFile file(path);
    // QSaveFile writes a temporary file and commit() puts it in place; a short write or a failed
    // commit leaves any earlier file as it was.
    return file.open(QIODevice::WriteOnly)
        && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())
        && file.commit();
}

void writeEntry(const QString &folder, const QString &fileName, const QString &entry, bool executable,
                const std::optional<InstallOwner> &owner, QStringList &notes)
{
    // An empty folder means this entry is not wanted.
    if (folder.isEmpty())
        return;
    QSaveFile file(QDir(folder).filePath(fileName));
    const QByteArray bytes = entry.toUtf8();
    // The folder chain is made, and given to the owner, before the file inside it is opened.
    const bool written = makeFolders(folder, kFolderMode, owner) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size() && file.commit();
    // A desktop launcher must be executable to be trusted by file managers.
    if (!written || !settle(file.fileName(), executable ? kProgramMode : kPlainFileMode, owner))
        notes << QStringLiteral("menu entry not written: %1").arg(file.fileName());
}

// The files of an earlier installation the installer writes into: none may be a link.
std::optional<QString> linkedPath(const QDir &target)
{
    // The empty relative path stands for the install folder itself, so four paths are checked.
    for (const QString &relative : {QString(), QStringLiteral("Settings"), QStringLiteral("Settings/Settings.ini"),
                                    QStringLiteral("Settings/Deployment.ini")}) {
        const QString path = relative.isEmpty() ? target.path() : target.filePath(relative);
        if (isSymLink(path))
            return path;
    }
    return std::nullopt;
}

// Settings.ini of an earlier installation keeps its printer, receipt, card layout and booking
// keys: only the station's codes and the language line change, after a copy of its text is put
// beside it. A new installation gets the codes and the language line alone.
void writeSettingsFile(const QString &path, const SetupFile &station, int installerLanguage,
                       const std::optional<InstallOwner> &owner, InstallOutcome &outcome)
{
    const QString shown = QStringLiteral("Settings/Settings.ini");
    // No earlier file: the code and language lines alone are written.
    if (!QFileInfo::exists(path)) {
        if (!writeTextFile(path, settingsFileText(station, installerLanguage)) || !settle(path, kPlainFileMode, owner))
            outcome.notes << shown + QStringLiteral(" not written");
        return;
    }
    const auto before = protocol::readTextFile(path.toStdString());
    const QString backup = path + QStringLiteral(".bak");
    // Without a readable old text and a written backup, the existing file is left untouched.
    if (!before || !writeTextFile(backup, *before) || !settle(backup, kPlainFileMode, owner)) {
        outcome.notes << shown + QStringLiteral(" left as it was: no copy of it could be kept");
        return;
    }
    terminal::SettingsFile file(path);
    for (const auto &[key, value] : settingsFileEntries(station, installerLanguage)) {
        // Keys are written one at a time, and the first failure stops the loop, so keys before it
        // may already be changed.
        if (const auto written = file.writeKey(key, value); !written) {
            outcome.notes << written.error;
            return;
        }
    }
    // The result is not checked; the success remark is added whether or not the mode and owner
    // were set.
    settle(path, kPlainFileMode, owner);
    outcome.remarks << QStringLiteral("kept the lines of %1 (only the station's codes and language set); its earlier "
                                      "text is in %1.bak")
                           .arg(shown);
}

} // namespace

QString productProgramBeside(const QString &installerFolder, const Edition &edition)
{
    const QDir installer(installerFolder);
    // The edition's own file name is tried first, then the default terminal program name.
    for (const QString &name : {edition.productFileName, QString::fromUtf16(kTerminalProgram)})
        if (QFileInfo(installer.filePath(name)).isFile())
            return installer.filePath(name);
    return {};
}

QString installFolderOf(const QString &root, const Edition &edition)
{
    return QDir(root).filePath(edition.productFileName);
}

InstallOutcome install(const InstallRequest &request)
{
    InstallOutcome outcome;
    const QDir installer(request.installerFolder);
    outcome.installFolder = installFolderOf(request.installRoot, request.edition);
    const QDir target(outcome.installFolder);
    const auto &owner = request.owner;

    const QString setupFile = installer.filePath(QString::fromUtf16(kSetupFile));
    // A missing or unreadable Setup.ini is parsed as empty text, so it fails below as missing
    // codes.
    const SetupFile station = parseSetupFile(protocol::readTextFile(setupFile.toStdString()).value_or(std::string()));
    if (const auto error = stationCodesError(station)) {
        outcome.failure = setupFile + QStringLiteral(" ") + *error;
        return outcome;
    }
    const QString deploymentSource = installer.filePath(QString::fromUtf16(kDeploymentFile));
    const QString deploymentTarget = target.filePath(QStringLiteral("Settings/Deployment.ini"));
    const auto deployment = protocol::readTextFile(deploymentSource.toStdString());
    // A deployment file already in the install folder lets the run go on without a new one.
    if (!deployment && !QFileInfo(deploymentTarget).isFile()) {
        outcome.failure = QStringLiteral("no deployment file: %1 is missing and the install folder has none")
                              .arg(deploymentSource);
        return outcome;
    }
    // Links are checked before any folder is made or file written.
    if (const auto link = linkedPath(target)) {
        outcome.failure = QStringLiteral("%1 is a symbolic link; the installer does not write through links").arg(*link);
        return outcome;
    }

    // The root must already exist, because makeFolders would otherwise create it.
    if (!QFileInfo(request.installRoot).isDir()) {
        outcome.failure = QStringLiteral("the install root %1 does not exist").arg(request.installRoot);
        return outcome;
    }
    // An earlier installation's folder is given to the owner too: one made by root before
    // could not be written by the shop's user.
    if (!makeFolders(outcome.installFolder, kFolderMode, owner) || !settle(outcome.installFolder, kFolderMode, owner)) {
        outcome.failure = QStringLiteral("cannot create %1").arg(outcome.installFolder);
        return outcome;
    }
    const QString program = target.filePath(request.edition.productFileName);
    const QString source = productProgramBeside(request.installerFolder, request.edition);
    if (source.isEmpty()) {
        outcome.failure = QStringLiteral("the program %1 is not in %2")
                              .arg(request.edition.productFileName, request.installerFolder);
        return outcome;
    }
    // The program is replaced through a new file, so a running terminal keeps its old copy.
    if (!replaceFile(source, program) || !settle(program, kProgramMode, owner)) {
        outcome.failure = QStringLiteral("cannot copy %1 to %2").arg(source, program);
        return outcome;
    }

    // Companions are copied only when present beside the installer, and a failed copy is only
    // noted.
    for (const char16_t *name : kOptionalPrograms) {
        const QString file = QString::fromUtf16(name);
        if (QFileInfo(installer.filePath(file)).isFile()
            && (!replaceFile(installer.filePath(file), target.filePath(file))
                || !settle(target.filePath(file), kProgramMode, owner)))
            outcome.notes << QStringLiteral("not copied: %1").arg(file);
    }

    const QString settings = target.filePath(QStringLiteral("Settings"));
    if (!makeFolders(settings, kFolderMode, owner) || !settle(settings, kFolderMode, owner)) {
        outcome.failure = QStringLiteral("cannot create %1").arg(settings);
        return outcome;
    }
    // The secrets' file is its owner's alone from its first byte; a kept one is tightened.
    if (deployment && !protocol::writeOwnerOnly(deploymentTarget.toStdString(), *deployment, protocol::WriteMode::Replace)) {
        outcome.failure = QStringLiteral("cannot write %1").arg(deploymentTarget);
        return outcome;
    }
    // settle runs on the kept file as well as a new one, so an earlier deployment file is set to
    // 0600 too.
    if (!settle(deploymentTarget, kOwnerOnlyMode, owner)) {
        outcome.failure = QStringLiteral("cannot make %1 owner-only").arg(deploymentTarget);
        return outcome;
    }
    writeSettingsFile(target.filePath(QStringLiteral("Settings/Settings.ini")), station, request.language, owner,
                      outcome);

    const QString logoSource = installer.filePath(QString::fromUtf16(kLogoFile));
    const QString logo = QDir(settings).filePath(QString::fromUtf16(kLogoFile));
    // A logo is copied only when one is beside the installer, and a failure is only noted.
    if (QFileInfo(logoSource).isFile() && (!replaceFile(logoSource, logo) || !settle(logo, kPlainFileMode, owner)))
        outcome.notes << QStringLiteral("not copied: %1").arg(QString::fromUtf16(kLogoFile));

    const QString entryName = request.edition.productFileName + QStringLiteral(".desktop");
    // The icon line appears only when a logo is in Settings, either newly copied or from an
    // earlier installation.
    const QString entry = desktopEntry(request.edition, program, outcome.installFolder,
                                       QFileInfo(logo).isFile() ? logo : QString());
    // The desktop launcher gets the executable mode; the menu entry gets the plain file mode.
    writeEntry(request.desktopFolder, entryName, entry, true, owner, outcome.notes);
    writeEntry(request.menuFolder, entryName, entry, false, owner, outcome.notes);
    // The system's menu stays root's.
    if (!request.systemMenuFolder.isEmpty() && QFileInfo(request.systemMenuFolder).isWritable())
        writeEntry(request.systemMenuFolder, entryName, entry, false, std::nullopt, outcome.notes);

    // Prepended, so the owner remark comes before the other remarks.
    if (owner)
        outcome.remarks.prepend(QStringLiteral("the installation belongs to the user %1").arg(owner->name));
    outcome.installed = true;
    return outcome;
}

} // namespace setup
