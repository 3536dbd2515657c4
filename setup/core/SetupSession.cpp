/*
 * Turns a SetupEnvironment into one installation and reports how it went. startLanguage picks the
 * language, installRequest copies the environment's folders and owner into an InstallRequest, and
 * installUnattended chains them: edition by file name, language, request, install, then
 * reportOutcome for the console. outcomeText builds the same result as text for the window's last
 * dialog. The functions share no state; only reportOutcome writes anywhere.
 */
#include "SetupSession.h"

#include "SetupTexts.h"

#include <ExitCodes.h>

#include <QFileInfo>

#include <cstdio>

namespace setup {

int startLanguage(const Edition &edition, int asked, const QString &systemLanguageName)
{
    // An edition fixed to German ignores both the command line and the system's language.
    if (edition.germanOnly)
        return kGerman;
    // Only 0 to 2 count as a choice: -1 (no option given) and any other number fall through to the
    // system's language.
    if (asked >= kDutch && asked <= kGerman)
        return asked;
    return preselectedLanguage(systemLanguageName);
}

InstallRequest installRequest(const SetupEnvironment &env, const Edition &edition, int language)
{
    InstallRequest request;
    // The folder of the path as started, so a link named for an edition looks for its files beside
    // the link, not beside the file it points to.
    request.installerFolder = QFileInfo(env.installerPath).absolutePath();
    request.edition = edition;
    request.installRoot = env.installRoot;
    request.language = language;
    request.desktopFolder = env.desktopFolder;
    request.menuFolder = env.menuFolder;
    request.systemMenuFolder = env.systemMenuFolder;
    request.owner = env.owner;
    return request;
}

int installUnattended(const SetupEnvironment &env)
{
    // Only the file name decides the edition; the folder plays no part.
    const Edition edition = editionOf(QFileInfo(env.installerPath).fileName());
    return reportOutcome(install(installRequest(env, edition, startLanguage(edition, env.language, env.systemLanguageName))));
}

int reportOutcome(const InstallOutcome &outcome)
{
    // Notes come before the success check, so skipped steps are reported even when the
    // installation failed.
    for (const QString &note : outcome.notes)
        std::fprintf(stderr, "stampsetup: %s\n", qPrintable(note));
    if (!outcome.installed) {
        std::fprintf(stderr, "stampsetup: %s\n", qPrintable(outcome.failure));
        // A failure prints neither the install folder nor the remarks.
        return program::kExitInstallFailed;
    }
    std::printf("stampsetup: installed in %s\n", qPrintable(outcome.installFolder));
    for (const QString &remark : outcome.remarks)
        std::printf("stampsetup: %s\n", qPrintable(remark));
    // Standard output may be buffered when it is a pipe; flushing puts the result out before the
    // exit code is handed back.
    std::fflush(stdout);
    return program::kExitOk;
}

QString outcomeText(const InstallOutcome &outcome, const QString &success, const QString &failure)
{
    // On failure the remarks are left out: the failure text, a CRLF, then the reason.
    if (!outcome.installed)
        return failure + QStringLiteral("\r\n") + outcome.failure;
    QString text = success;
    // Each remark gets its own CRLF-separated line after the success text.
    for (const QString &remark : outcome.remarks)
        text += QStringLiteral("\r\n") + remark;
    return text;
}

} // namespace setup
