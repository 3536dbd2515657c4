/*
 * Reads the command line, checks the language and the owner, builds the SetupEnvironment, then
 * either installs without a window or shows the main window. Both checks end the run with a usage
 * code before any application object exists. In unattended mode only a QCoreApplication is made
 * and installUnattended's code is returned. Otherwise the window gets the environment, with hooks
 * to open a link and to end the program, and the code it passes to endProgram becomes the exit
 * code.
 */
#include "TfrmMain.h"

#include <InstallPlan.h>
#include <InstallOwner.h>
#include <Installer.h>
#include <SetupTexts.h>

#include <ExitCodes.h>
#include <frame/MainWindow.h>
#include <program/CommandLine.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>

#include <unistd.h>

namespace {

// The installer's own file as it was started: a copy or a link named for an edition keeps that
// name and its folder (the application's path would name the file it resolves to).
QString installerPathOf(const QString &argument0)
{
    // A path with a slash, relative or absolute, is made absolute against the current folder
    // without following links.
    if (argument0.contains(QLatin1Char('/')))
        return QFileInfo(argument0).absoluteFilePath();
    // A bare name was found through PATH; when the search fails, the resolved application file is
    // used, and its name may then choose a different edition.
    const QString found = QStandardPaths::findExecutable(argument0);
    return found.isEmpty() ? QCoreApplication::applicationFilePath() : found;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace program;
    framework::program::CommandLine commandLine(
        {QStringLiteral("stampsetup"),
         QStringLiteral("Installs the terminal program lying beside it, with Setup.ini (station codes),\n"
                        "Deployment.ini and logo.png from the same folder. Its file name chooses the edition."),
         {kExitOk, kExitFailure, kExitUsage, kExitInstallFailed, kExitCancelled},
         true});
    const QCommandLineOption root(QStringLiteral("root"),
                                  QStringLiteral("Installs below FOLDER instead of /opt (when writable) or the home folder."),
                                  QStringLiteral("FOLDER"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Preselects the language: 0 Nederlands, 1 English, 2 Deutsch."),
                                      QStringLiteral("N"));
    const QCommandLineOption unattended(QStringLiteral("unattended"),
                                        QStringLiteral("Installs at once without a window; the exit code tells the outcome."));
    const QCommandLineOption owner(QStringLiteral("owner"),
                                   QStringLiteral("Started as root: installs for USER (default: the user who ran sudo, else root)."),
                                   QStringLiteral("USER"));
    commandLine.addOption(root);
    commandLine.addOption(owner);
    commandLine.addOption(language);
    commandLine.addOption(unattended);
    const QStringList arguments = framework::program::argumentList(argc, argv);
    // A returned code means the command line already ends the run; it is passed on as is.
    if (const auto code = commandLine.read(arguments))
        return *code;
    bool languageRead = true;
    // toInt clears languageRead for text that is no number, such as "x"; without the option
    // languageRead stays true and the language is -1.
    const int chosenLanguage = commandLine.isSet(language) ? commandLine.value(language).toInt(&languageRead) : -1;
    // A number outside the range, such as 3, parses but is refused just like text.
    if (!languageRead || (commandLine.isSet(language) && (chosenLanguage < setup::kDutch || chosenLanguage > setup::kGerman))) {
        std::fprintf(stderr, "stampsetup: --language needs 0, 1 or 2\n");
        return kExitUsage;
    }

    // Whose installation it is: as root, the shop's user's, so that they can start the terminal.
    const setup::OwnerChoice ownerChoice = setup::chooseOwner(
        ::geteuid(), commandLine.value(owner), QString::fromLocal8Bit(qgetenv("SUDO_UID")));
    // An unusable choice, such as an unknown user name, ends the run here with the chooser's
    // message.
    if (!ownerChoice.owner) {
        std::fprintf(stderr, "stampsetup: %s\n", qPrintable(ownerChoice.error));
        return kExitUsage;
    }

    // The desktop's folders are read once an application object exists.
    const auto environment = [&] {
        setup::SetupEnvironment env;
        env.installerPath = installerPathOf(arguments.value(0));
        env.installRoot = commandLine.isSet(root) ? commandLine.value(root)
                                                  : setup::installRoot(::access("/opt", W_OK) == 0, QDir::homePath());
        env.owner = ownerChoice.owner;
        // For one's own installation Qt's locations are right; for another user, such as root
        // installing for the user who ran sudo, they would name root's folders, so the owner's
        // folders are derived instead.
        if (ownerChoice.owner->uid == ::geteuid()) {
            env.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            env.menuFolder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        } else {
            env.desktopFolder = setup::desktopFolderOf(*ownerChoice.owner);
            env.menuFolder = setup::menuFolderOf(*ownerChoice.owner);
        }
        // The first system folder after the user's own.
        env.systemMenuFolder = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation).value(1);
        env.systemLanguageName = QLocale::system().nativeLanguageName();
        env.language = chosenLanguage;
        return env;
    };

    // Unattended runs need no display, so a core application is enough.
    if (commandLine.isSet(unattended)) {
        QCoreApplication app(argc, argv);
        return setup::installUnattended(environment());
    }
    QApplication app(argc, argv);
    setup::SetupEnvironment env = environment();
    // Stays the result if the event loop ends without endProgram being called.
    int exitCode = kExitFailure;
    env.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // The reference to exitCode stays valid because the window, and with it this callback, lives
    // in main until exec returns.
    env.endProgram = [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    };
    // The environment, with both callbacks, moves into the window; env is not used after this.
    setup::TfrmMain window(std::move(env));
    framework::setMainWindow(&window);
    window.show();
    QApplication::exec();
    return exitCode;
}
