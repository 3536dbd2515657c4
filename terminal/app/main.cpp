#include "StartupSequence.h"
#include "TfrmMain.h"

#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stampwise"));

    const terminal::ProgramFolder folder = terminal::ProgramFolder::fromEnvironment();
    terminal::StartupOutcome outcome = terminal::runStartup(folder);
    if (!outcome.ready()) {
        framework::TPDialog::setLanguage(outcome.settings.LanguageId);
        framework::TPDialog::Message(outcome.message);
        return 1;
    }
    terminal::TfrmMain window(std::move(outcome.settings));
    framework::setMainWindow(&window);
    window.showMaximized();
    return QApplication::exec();
}
