#include "StartupSequence.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stampwise"));

    const terminal::ProgramFolder folder = terminal::ProgramFolder::fromEnvironment();
    terminal::StartupOutcome outcome = terminal::runStartup(folder);
    if (!outcome.ready()) {
        QMessageBox::critical(nullptr, QStringLiteral("Stampwise"), outcome.message);
        return 1;
    }
    terminal::TfrmMain window(std::move(outcome.settings));
    window.showMaximized();
    return QApplication::exec();
}
