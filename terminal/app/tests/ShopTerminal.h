#pragma once

#include "ModalDriver.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <TfrmSettings.h>
#include <frame/MainWindow.h>
#include <sounds/Sounds.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace terminal::testing {

// The main window of the program folder `root`, started as a shop's terminal starts: the real
// start-up against the service its deployment names, the settings dialog that a project
// printing receipts opens at start confirmed, then the blend timer. No printer is installed;
// the program never ends itself.
// A keyboard hook may be given; the library beside the program is used otherwise. `adjust` may
// change the rest of the environment (the camera reader's launcher, ...).
inline std::unique_ptr<TfrmMain> startShopTerminal(const QString &root, std::shared_ptr<const mainloop::Clock> clock,
                                                   std::shared_ptr<devices::input::KeyboardHookDevice> hook = {},
                                                   const std::function<void(MainWindowEnvironment &)> &adjust = {})
{
    const ProgramFolder folder(root);
    MainWindowEnvironment env(folder);
    env.startup = [folder] { return runStartup(folder); };
    env.clock = std::move(clock);
    env.endProgram = [](int) {};
    env.endCameraReader = [] {};
    env.printers = std::make_shared<devices::receipt_testing::FakeCatalog>();
    env.keyboardHook = std::move(hook);
    if (adjust)
        adjust(env);
    auto window = std::make_unique<TfrmMain>(std::move(env));
    framework::setMainWindow(window.get());
    framework::testing::whenShown<TfrmSettings>([](TfrmSettings *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    window->show();
    QApplication::setActiveWindow(window.get());
    framework::testing::expire(window->findChild<QTimer *>(QStringLiteral("tmrStart")));
    framework::testing::expire(window->findChild<QTimer *>(QStringLiteral("tmrBlend")));
    QApplication::setActiveWindow(window.get());
    return window;
}

// Closes a window started by startShopTerminal and silences the sounds a test listened to.
inline void closeShopTerminal(std::unique_ptr<TfrmMain> &window)
{
    window.reset();
    framework::setMainWindow(nullptr);
    framework::sounds::setOutput(nullptr);
    framework::sounds::setEnabled(false);
}

// Types a card into the window's hidden field as a wedge reader does (the code, then Enter) and
// lets the key period pass, so that the collected code is handed on at once.
inline void typeCard(TfrmMain &window, const QString &code)
{
    auto *input = window.findChild<QPlainTextEdit *>(QStringLiteral("edtDummy"));
    input->setFocus();
    QTest::keyClicks(input, code);
    QTest::keyClick(input, Qt::Key_Return);
    framework::testing::expire(window.findChild<QTimer *>(QStringLiteral("KeyInputTimer")));
}

} // namespace terminal::testing
