#include "Installer.h"

#include "InstallPlan.h"

#include <IniFile.h>
#include <OwnerOnlyFile.h>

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
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh))
        return false;
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(fresh);
        return false;
    }
    return QFileInfo(target).isFile();
}

bool writeTextFile(const QString &path, const std::string &text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())
        && file.commit();
}

void writeEntry(const QString &folder, const QString &fileName, const QString &entry, bool executable,
                QStringList &notes)
{
    if (folder.isEmpty())
        return;
    QSaveFile file(QDir(folder).filePath(fileName));
    const QByteArray bytes = entry.toUtf8();
    const bool written = QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && file.commit();
    if (!written) {
        notes << QStringLiteral("menu entry not written: %1").arg(file.fileName());
        return;
    }
    // A desktop launcher must be executable to be trusted by file managers.
    if (executable)
        QFile::setPermissions(file.fileName(), QFile::permissions(file.fileName()) | QFileDevice::ExeOwner
                                                    | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

} // namespace

QString productProgramBeside(const QString &installerFolder, const Edition &edition)
{
    const QDir installer(installerFolder);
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

    const QString setupFile = installer.filePath(QString::fromUtf16(kSetupFile));
    const SetupFile station = parseSetupFile(protocol::readTextFile(setupFile.toStdString()).value_or(std::string()));
    if (const auto error = stationCodesError(station)) {
        outcome.failure = setupFile + QStringLiteral(" ") + *error;
        return outcome;
    }
    const QString deploymentSource = installer.filePath(QString::fromUtf16(kDeploymentFile));
    const QString deploymentTarget = target.filePath(QStringLiteral("Settings/Deployment.ini"));
    const auto deployment = protocol::readTextFile(deploymentSource.toStdString());
    if (!deployment && !QFileInfo(deploymentTarget).isFile()) {
        outcome.failure = QStringLiteral("no deployment file: %1 is missing and the install folder has none")
                              .arg(deploymentSource);
        return outcome;
    }

    if (!QFileInfo(request.installRoot).isDir()) {
        outcome.failure = QStringLiteral("the install root %1 does not exist").arg(request.installRoot);
        return outcome;
    }
    if (!QDir().mkpath(outcome.installFolder)) {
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
    if (!replaceFile(source, program)) {
        outcome.failure = QStringLiteral("cannot copy %1 to %2").arg(source, program);
        return outcome;
    }

    for (const char16_t *name : kOptionalPrograms) {
        const QString file = QString::fromUtf16(name);
        if (QFileInfo(installer.filePath(file)).isFile() && !replaceFile(installer.filePath(file), target.filePath(file)))
            outcome.notes << QStringLiteral("not copied: %1").arg(file);
    }

    const QString settings = target.filePath(QStringLiteral("Settings"));
    QDir().mkpath(settings);
    if (!writeTextFile(target.filePath(QStringLiteral("Settings/Settings.ini")),
                       settingsFileText(station, request.language)))
        outcome.notes << QStringLiteral("Settings/Settings.ini not written");
    // The secrets' file is its owner's alone from its first byte.
    if (deployment && !protocol::writeOwnerOnly(deploymentTarget.toStdString(), *deployment, protocol::WriteMode::Replace))
        outcome.notes << QStringLiteral("Settings/Deployment.ini not written");

    const QString logoSource = installer.filePath(QString::fromUtf16(kLogoFile));
    const QString logo = QDir(settings).filePath(QString::fromUtf16(kLogoFile));
    if (QFileInfo(logoSource).isFile() && !replaceFile(logoSource, logo))
        outcome.notes << QStringLiteral("not copied: %1").arg(QString::fromUtf16(kLogoFile));

    const QString entryName = request.edition.productFileName + QStringLiteral(".desktop");
    const QString entry = desktopEntry(request.edition, program, outcome.installFolder,
                                       QFileInfo(logo).isFile() ? logo : QString());
    writeEntry(request.desktopFolder, entryName, entry, true, outcome.notes);
    writeEntry(request.menuFolder, entryName, entry, false, outcome.notes);
    if (!request.systemMenuFolder.isEmpty() && QFileInfo(request.systemMenuFolder).isWritable())
        writeEntry(request.systemMenuFolder, entryName, entry, false, outcome.notes);

    outcome.installed = true;
    return outcome;
}

} // namespace setup
