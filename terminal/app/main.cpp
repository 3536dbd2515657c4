/*
 * Entry point of the terminal. The command line is read first, so --help, --version, usage errors,
 * --wake and --hash-secret all end before any window or single-instance server exists. A normal
 * start builds the application and claims the single-instance server; a second start hands over
 * and ends with 0 there. Otherwise the main window gets a start-up callback and the instance's
 * hand-over and wake signals, and the event loop runs until a terminating signal or the window
 * ends it.
 */
#include "StampwiseApplication.h"
#include "StartupSequence.h"
#include "TfrmMain.h"

#include <HashSecretCommand.h>
#include <PrivateFolder.h>
#include <SingleInstance.h>
#include <TerminationSignals.h>

#include <ExitCodes.h>
#include <frame/MainWindow.h>
#include <program/CommandLine.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

// `stampwise --wake`: the running terminal slides up. For devices and scripts; needs no screen.
int sendWake(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (terminal::mainloop::SingleInstance::sendWake())
        return 0;
    std::fputs("stampwise: no terminal is running\n", stderr);
    return program::kExitUnavailable;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace program;
    framework::program::CommandLine commandLine(
        {QStringLiteral("stampwise"), QStringLiteral("The loyalty-card terminal."),
         {kExitOk, kExitFailure, kExitUsage, kExitConfiguration, kExitUnavailable, kExitRefused},
         true});
    const QCommandLineOption wake(QStringLiteral("wake"), QStringLiteral("Slides the running terminal up, then ends."));
    const QCommandLineOption hashSecret(QStringLiteral("hash-secret"),
                                        QStringLiteral("Reads a log-in code from standard input and writes its hashed "
                                                       "line for Settings/Deployment.ini."));
    commandLine.addOption(wake);
    commandLine.addOption(hashSecret);
    // read yields an exit code when it has already answered or refused the command line, as for
    // --version or an unknown option.
    if (const auto code = commandLine.read(framework::program::argumentList(argc, argv)))
        return *code;
    if (commandLine.isSet(wake))
        return sendWake(argc, argv);
    if (commandLine.isSet(hashSecret))
        return customers::hashSecretCommand(stdin, stdout, stderr);

    terminal::StampwiseApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(terminal::kProgramTitle));

    // A second terminal hands over to the first and ends without a window.
    terminal::mainloop::SingleInstance instance;
    if (instance.serverName().isEmpty())
        std::fprintf(stderr, "stampwise: %s; another terminal cannot be found or reach this one\n",
                     qPrintable(terminal::mainloop::userRuntimeFolder().error));
    if (instance.start() == terminal::mainloop::SingleInstance::Role::Second)
        return 0;

    const terminal::ProgramFolder folder = terminal::ProgramFolder::fromEnvironment();
    terminal::MainWindowEnvironment env(folder);
    env.singleInstanceOff = !instance.listening();
    // The window runs the start-up later through this callback, which holds its own copy of the
    // folder.
    env.startup = [folder] { return terminal::runStartup(folder); };
    terminal::TfrmMain window(std::move(env));
    framework::setMainWindow(&window);
    // The handler comes from the window, so errors are routed only once the window exists.
    app.setErrorHandler(window.programErrorHandler());
    QObject::connect(&instance, &terminal::mainloop::SingleInstance::anotherInstanceStarted, &window,
                     &terminal::TfrmMain::anotherInstanceStarted);
    QObject::connect(&instance, &terminal::mainloop::SingleInstance::wakeRequested, &window,
                     &terminal::TfrmMain::wakeUp);
    // A terminating signal ends the loop; the window's program end then writes the settings.
    terminal::mainloop::quitOnTerminationSignals();
    window.show();
    return QApplication::exec();
}
