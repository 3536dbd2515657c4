// The main window's start-up: the start timer's first stage and the blend timer's second.
#include "TfrmMain.h"

#include "OnScreenKeyboard.h"

#include <Captions.h>
#include <ExitCodes.h>
#include <MainLoopRules.h>
#include <SingleInstance.h>
#include <TfrmSettings.h>
#include <Trace.h>
#include <Translations.h>

#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <fade/TPFade.h>
#include <frame/TPWindowBar.h>
#include <sounds/Sounds.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace terminal {
namespace {

constexpr int kNoGlyphLanguage = 4;

} // namespace

void TfrmMain::startupStage1()
{
    StartupOutcome outcome;
    if (m_env.startup)
        outcome = m_env.startup();
    else
        outcome.settings = m_settings;
    if (!outcome.ready()) {
        // Nothing else has started yet: the message, then the end.
        framework::TPDialog::setLanguage(outcome.settings.LanguageId);
        framework::TPDialog::Message(outcome.message);
        // After the error-1025 message the program goes to the taskbar before it ends.
        if (outcome.status == StartupOutcome::Status::SettingsFailed)
            showMinimized();
        endProgram(startupExitCode(outcome.status));
        return;
    }
    m_settings = std::move(outcome.settings);
    applySettings();
    buildCardLookup(outcome);
    buildPrinting();
    configureKeyInput();
    m_bar->setShowGlyph(m_settings.LanguageId != kNoGlyphLanguage);

    if (m_settings.employeeLogin()) {
        protocol::Trace("frmLogin.ShowModal");
        if (!(m_env.employeeLogin ? m_env.employeeLogin(*this) : runEmployeeLogin(outcome))) {
            protocol::Trace("Login failed");
            showMinimized();
            endProgram(program::kExitRefused);
            return;
        }
        protocol::Trace("Login ok");
    }

    m_slide.placeAt(0);
    moveToSlideTop();
    // Up as after a slide: the cancel button sends it down.
    m_btnCancel->show();
    m_btnKeyboard->show();
    m_btnImage->setVisible(mainloop::offersImageButton(m_settings.ProjectCode));
    fitBar();

    if (QGuiApplication::screens().size() > 1) {
        // An index above 1 counts as the first monitor.
        const int monitor = m_settings.monitor();
        placeOnMonitor(monitor > 1 || monitor < 0 ? 0 : monitor);
    } else {
        m_btnMonitor->hide();
    }

    if (m_settings.CamScanner)
        startCameraReader();

    const bool receiptPrinter = m_settings.thermalprinter || m_settings.ForcePrinter;
    if (receiptPrinter || (m_settings.gUseDisplay && m_settings.gDisplayPort < 0))
        runSettingsDialog();
    startPosReceiver();
    if (m_settings.gUseDisplay) {
        openCustomerDisplay();
        showDisplayWelcome();
    }

    protocol::Trace("BlendTimer.Enabled := True");
    m_tmrBlend->start();
}

void TfrmMain::applySettings()
{
    framework::sounds::setEnabled(m_settings.sound);
    setWindowTitle(m_settings.title);
    m_edtProjectCode->setText(QString::fromStdString(m_settings.ProjectCode));
    loadLogo(m_settings.logoFile);

    // The stored keyboard place counts when both values are above 0 and it starts on screen.
    const int screenWidth = m_monitor ? m_monitor->geometry().width() : width();
    if (m_settings.kbleft > 0 && m_settings.kbtop > 0 && m_settings.kbleft < screenWidth) {
        m_keyboardLeft = m_settings.kbleft;
        m_pnlKeyboard->move(m_settings.kbleft, m_settings.kbtop);
    }
    m_keyboardChosen = m_settings.ShowKeyboard;

    if (m_settings.StayOnTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    }
    applyTranslations();
    fitBar();
}

void TfrmMain::applyTranslations()
{
    applyLanguage(m_settings.LanguageId);
    framework::TPDialog::setLanguage(m_settings.LanguageId);
    applyCaptions(this, CaptionState{m_settings.isEntrance(), m_settings.sound});
    updateSoundHint();
}

void TfrmMain::runSettingsDialog()
{
    protocol::Trace("TfrmSettings.Create");
    const std::shared_ptr<const SerialPortCatalog> ports =
        m_env.serialPorts ? m_env.serialPorts : std::make_shared<SystemSerialPorts>();
    TfrmSettings dialog(m_env.folder.settingsFile(), m_settings.LanguageId, m_settings.gUseDisplay, *ports, this);
    // "Lay-out kassabon": the receipt layout editor over the dialog. The receipt component,
    // created below, reads what it saves.
    connect(&dialog, &TfrmSettings::layoutRequested, this, [this, &dialog] { openReceiptLayout(&dialog); });
    connect(&dialog, &TfrmSettings::displayPortChosen, this, [this](int port) {
        m_settings.gDisplayPort = port;
        openCustomerDisplay();
    });
    framework::ShowVeiled(&dialog);
    if (!dialog.lastError().isEmpty())
        showWriteError({false, dialog.lastError()});
    m_settings.PrintInvoice = dialog.printInvoice();
    if (dialog.chosenDisplayPort() >= 0)
        m_settings.gDisplayPort = dialog.chosenDisplayPort();
    // The receipt printer stays in use only while receipts are switched on.
    m_receiptPrinterInUse = (m_settings.thermalprinter || m_settings.ForcePrinter) && dialog.printInvoice();
    if (m_receiptPrinterInUse)
        createReceiptPrinter();
}

void TfrmMain::startupStage2()
{
    protocol::Trace("BlendTimerTimer");
    m_tmrClock->start();
    clockTick();

    const mainloop::MainLoopRule &rule = mainloop::mainLoopRule(m_settings.ProjectCode);
    m_imgLinden->show();
    m_imgBrand2->setVisible(rule.secondBrandImage);
    arrangeClient();
    m_imgLinden->fadeIn();
    if (rule.secondBrandImage)
        m_imgBrand2->fadeIn();
    fadeInLogo();

    // The keyboard hook and the hidden field; the chip-card reader when cards are not read as keys
    // and the camera reader is not in use.
    startCardInput();
    if (!keyboardMode() && !m_settings.CamScanner)
        startChipReader();
    if (m_env.singleInstanceOff)
        setStatus(mainloop::SingleInstance::offStatus(m_settings.LanguageId), StatusColour::Red);
    Q_EMIT startupFinished();
}

void TfrmMain::placeOnMonitor(int index)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        index = 0;
    if (screens.isEmpty())
        return;
    m_monitor = screens.at(index);
    const QRect area = workArea();
    m_slide.setWorkAreaHeight(area.height());
    setGeometry(area.left(), area.top() + m_slide.top(), m_monitor->geometry().width(), area.height());
}

void TfrmMain::loadLogo(const QString &file)
{
    const QPixmap picture = file.isEmpty() ? QPixmap() : QPixmap(file);
    m_imgLogo->setPicture(picture);
    if (picture.isNull()) {
        m_imgLogo->hide();
        m_logoShown = false;
    }
    placeLogo();
}

} // namespace terminal
