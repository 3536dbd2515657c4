// The main window's slides: up for the work, down to wait below the screen; minimise and
// restore of the program, the wake-up message and a second instance.
#include "TfrmMain.h"

#include "OnScreenKeyboard.h"

#include <MainLoopRules.h>
#include <Trace.h>

#include <calls/ServiceCallWait.h>
#include <fade/TPFade.h>
#include <frame/TPWindowBar.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace terminal {

void TfrmMain::moveToSlideTop()
{
    const QRect area = workArea();
    move(area.left(), area.top() + m_slide.top());
}

void TfrmMain::startSlideUp()
{
    m_tmrSlideDown->stop();
    m_slide.startUp();
    m_tmrSlideUp->start();
}

void TfrmMain::startSlideDown()
{
    m_tmrSlideUp->stop();
    m_slide.startDown();
    m_tmrSlideDown->start();
}

void TfrmMain::slideUpTick()
{
    const mainloop::MainLoopRule &rule = mainloop::mainLoopRule(m_settings.ProjectCode);
    if (m_settings.StartupMonitor || rule.alwaysMonitorZero) {
        const int monitor = rule.alwaysMonitorZero ? 0 : *m_settings.StartupMonitor;
        if (QGuiApplication::screens().value(monitor) != m_monitor)
            placeOnMonitor(monitor);
    }
    m_tmrSlideDown->stop();
    m_bar->show();
    const mainloop::SlideMachine::UpStep step = m_slide.tickUp();
    if (step == mainloop::SlideMachine::UpStep::Idle) {
        m_tmrSlideUp->stop();
        return;
    }
    moveToSlideTop();
    if (step == mainloop::SlideMachine::UpStep::Moved) {
        // The customer panel and the transaction form freeze their drawing here while moving.
        if (!m_keyboardParked && m_pnlKeyboard->isVisible()) {
            m_keyboardLeft = m_pnlKeyboard->x();
            m_pnlKeyboard->move(width() + 1, m_pnlKeyboard->y());
            m_keyboardParked = true;
        }
        return;
    }

    // Arrived at the top.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    m_tmrSlideUp->stop();
    m_tmrSlideDown->stop();
    m_btnCancel->show();
    if (m_keyboardParked) {
        m_pnlKeyboard->move(m_keyboardLeft, m_pnlKeyboard->y());
        m_keyboardParked = false;
    }
    if (!m_screen.cardInUse && !m_justRestored)
        fadeInLogo();
    m_justRestored = false;
    if (rule.secondBrandImage) {
        m_imgBrand2->show();
        m_imgBrand2->fadeIn();
    }
    if (!m_screen.extendedSearchShown)
        forceForeground();
    Q_EMIT slidUp();
}

void TfrmMain::slideDownTick()
{
    // A slide-down may end in a reset: not while a service call waits.
    if (framework::serviceCallInProgress())
        return;
    const mainloop::MainLoopRule &rule = mainloop::mainLoopRule(m_settings.ProjectCode);
    const mainloop::SlideMachine::DownContext context{
        .neverSlidesDown = rule.neverSlidesDown,
        .saveEnabled = m_screen.saveEnabled,
        .scannerDialogShown = m_screen.scannerDialogShown,
        .amountKeypadShown = m_screen.amountKeypadShown,
        .voucherScreenShown = m_screen.voucherScreenShown,
    };
    switch (m_slide.tickDown(context)) {
    case mainloop::SlideMachine::DownStep::Held:
        return;
    case mainloop::SlideMachine::DownStep::Idle:
        m_tmrSlideDown->stop();
        return;
    case mainloop::SlideMachine::DownStep::StayInPlace:
        m_tmrSlideUp->stop();
        m_tmrSlideDown->stop();
        Reset();
        focusCardInput();
        return;
    case mainloop::SlideMachine::DownStep::Moved:
        m_bar->hide();
        if (!m_screen.posReceiverOn)
            m_btnCancel->hide();
        m_btnReset->hide();
        moveToSlideTop();
        return;
    case mainloop::SlideMachine::DownStep::Arrived:
        break;
    }
    moveToSlideTop();
    hideCasinoPanel();
    m_tmrSlideDown->stop();
    if (!m_screen.extendedSearchShown && m_settings.barcodeMode())
        focusCardInput();
    fadeOutLogo();
    if (rule.fadesOutCasinoImage)
        if (auto *casino = findChild<framework::TPFade *>(QStringLiteral("imgCasino")))
            casino->fadeOut();
}

void TfrmMain::forceForeground()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // A modal dialog opened meanwhile (the customer search of a master card, a message) stays
    // in front of the window that comes up.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

void TfrmMain::fadeInLogo()
{
    if (m_imgLogo->picture().isNull())
        return;
    placeLogo();
    m_imgLogo->show();
    m_imgLogo->fadeIn();
    m_logoShown = true;
}

void TfrmMain::fadeOutLogo()
{
    // Fading out starts from the full picture: only a logo that shows fades.
    if (m_logoShown)
        m_imgLogo->fadeOut();
    m_logoShown = false;
}

void TfrmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && !m_ending)
        framework::afterServiceCall(this, [this] { minimiseRequested(); }); // it resets the screen
}

void TfrmMain::minimiseRequested()
{
    // The terminal never stays minimised: a minimise while it is up sends it down as a cancel;
    // while it waits below the screen (the taskbar entry was clicked) it comes up.
    m_tmrSlideUp->stop();
    m_tmrSlideDown->stop();
    m_slide.stop();
    if (m_slide.top() <= kMinimiseCancels) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        Cancel();
        return;
    }
    Reset();
    m_tmrRestore->start();
}

void TfrmMain::restoreTimerFired()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    m_justRestored = true;
    startSlideUp();
}

void TfrmMain::anotherInstanceStarted()
{
    // Messages that arrive while a service call waits are handled after it.
    if (framework::deferredUntilServiceCallEnds(this, [this] { anotherInstanceStarted(); }))
        return;
    protocol::Trace("Second instance started");
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!m_screen.loginDialogOpen && m_slide.isDownBy(kSlideUpNearTop))
        startSlideUp();
    forceForeground();
}

void TfrmMain::wakeUp()
{
    if (framework::deferredUntilServiceCallEnds(this, [this] { wakeUp(); }))
        return;
    protocol::Trace("Wake-up");
    if (m_slide.isOutOfView())
        startSlideUp();
}

} // namespace terminal
