// Camera mode: the camera reader program runs beside the terminal, shows its picture and sends
// the codes it decodes, which go the way of a scanned code. The rules of showing, hiding, the
// lookup pause and the watch live in messenger/CameraReaderControl.
#include "TfrmMain.h"

#include <CameraReaderControl.h>
#include <ReaderLauncher.h>
#include <ScanDispatch.h>
#include <Trace.h>

#include <frame/TPWindowBar.h>

#include <QToolButton>

namespace terminal {
namespace {

constexpr int kKillButtonLeft = 4;

} // namespace

void TfrmMain::startCameraReader()
{
    if (m_camera)
        return;
    m_screen.cameraReaderInUse = true;
    auto launcher = m_env.readerLauncher ? m_env.readerLauncher()
                                         : std::make_unique<messenger::ProcessReaderLauncher>();
    const QString name = m_env.cameraReaderName.isEmpty() ? QString::fromUtf16(messenger::kReaderName)
                                                          : m_env.cameraReaderName;
    m_camera = new messenger::CameraReaderControl(std::move(launcher), this, name);
    // A reader that ended comes back while the window is in view without a customer.
    m_camera->setMayShowAgain(
        [this] { return m_slide.top() < m_slide.workAreaHeight() && !m_screen.customerPanelShown; });
    // Its texts are the key buffer, carried out at once as if typed.
    connect(m_camera, &messenger::CameraReaderControl::codeReceived, this, &TfrmMain::carryOutCode);
    connect(this, &TfrmMain::slidUp, m_camera, &messenger::CameraReaderControl::show);
    connect(this, &TfrmMain::resetButtonPressed, m_camera, &messenger::CameraReaderControl::show);
    connect(this, &TfrmMain::cancelled, m_camera, &messenger::CameraReaderControl::hide);
    connect(this, &TfrmMain::programEnding, m_camera, &messenger::CameraReaderControl::end);
    connect(m_camera, &messenger::CameraReaderControl::readerNotStarted, this, [this] {
        protocol::Trace("Camera reader not started");
        setStatus(messenger::CameraReaderControl::notStartedStatus(m_settings.LanguageId), StatusColour::Red);
    });

    m_btnKillCam = new QToolButton(m_bar);
    m_btnKillCam->setObjectName(QStringLiteral("btnKillCam"));
    m_btnKillCam->setText(QStringLiteral("Kill camera..."));
    m_btnKillCam->setAutoRaise(true);
    m_btnKillCam->setFocusPolicy(Qt::NoFocus);
    m_btnKillCam->adjustSize();
    // At the left edge of the bar, right of the bar's glyph while that shows.
    const auto *glyph = m_bar->findChild<QWidget *>(QStringLiteral("imgGlyph"));
    const int left = glyph && glyph->isVisible() ? glyph->geometry().right() + kKillButtonLeft : kKillButtonLeft;
    m_btnKillCam->move(left, (m_bar->height() - m_btnKillCam->height()) / 2);
    m_btnKillCam->show();
    m_btnKillCam->raise();
    fitBar();
    connect(m_btnKillCam, &QToolButton::clicked, m_camera, &messenger::CameraReaderControl::killReaders);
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
