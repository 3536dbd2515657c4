#include "StampwiseApplication.h"
#include "StartupSequence.h"
#include "TfrmMain.h"

#include <HashSecretCommand.h>
#include <PrivateFolder.h>
#include <SingleInstance.h>
#include <TerminationSignals.h>

#include <frame/MainWindow.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kWakeSwitch[] = "--wake";
constexpr char kHashSecretSwitch[] = "--hash-secret";

bool hasSwitch(int argc, char *argv[], const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// `stampwise --wake`: the running terminal slides up. For devices and scripts; needs no screen.
int sendWake(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (terminal::mainloop::SingleInstance::sendWake())
        return 0;
    std::fputs("stampwise: no terminal is running\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (hasSwitch(argc, argv, kWakeSwitch))
        return sendWake(argc, argv);
    // `stampwise --hash-secret`: the hashed form of a log-in code for Settings/Deployment.ini.
    if (hasSwitch(argc, argv, kHashSecretSwitch))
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
    env.startup = [folder] { return terminal::runStartup(folder); };
    terminal::TfrmMain window(std::move(env));
    framework::setMainWindow(&window);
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
