// Camera mode: the camera reader program runs beside the terminal, shows its picture and sends
// the codes it decodes, which go the way of a scanned code. The rules of showing, hiding, the
// lookup pause and the watch live in messenger/CameraReaderControl; its parts in the window
// (the defaults, "Kill camera...") in messenger/ui.
#include "TfrmMain.h"

#include <CameraModeWindow.h>
#include <CameraReaderControl.h>

#include <QToolButton>

namespace terminal {

void TfrmMain::startCameraReader()
{
    if (m_camera)
        return;
    m_screen.cameraReaderInUse = true;
    const messenger::CameraModeParts parts = messenger::createCameraMode(
        m_bar, this,
        {m_env.readerLauncher, m_env.cameraReaderName, m_settings.LanguageId,
         [this](const QString &text) { setStatus(text, StatusColour::Red); }});
    m_camera = parts.control;
    m_btnKillCam = parts.killButton;
    // A reader that ended comes back while the window is in view without a customer.
    m_camera->setMayShowAgain(
        [this] { return m_slide.top() < m_slide.workAreaHeight() && !m_screen.customerPanelShown; });
    // Its texts are the key buffer, carried out at once as if typed.
    connect(m_camera, &messenger::CameraReaderControl::codeReceived, this, &TfrmMain::carryOutCode);
    connect(this, &TfrmMain::slidUp, m_camera, &messenger::CameraReaderControl::show);
    connect(this, &TfrmMain::resetButtonPressed, m_camera, &messenger::CameraReaderControl::show);
    connect(this, &TfrmMain::cancelled, m_camera, &messenger::CameraReaderControl::hide);
    connect(this, &TfrmMain::programEnding, m_camera, &messenger::CameraReaderControl::end);
    fitBar();
    // The chip reader's button has nothing to set up while the camera reads the cards.
    if (m_btnReader)
        m_btnReader->hide();

    m_camera->begin();
}

bool TfrmMain::lookupMayStart()
{
    return !m_camera || m_camera->lookupMayStart();
}

} // namespace terminal
