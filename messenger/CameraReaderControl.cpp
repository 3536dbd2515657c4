#include "CameraReaderControl.h"

#include "ReaderLauncher.h"
#include "TCam.h"

#include <LanguageTexts.h>
#include <ProcessTerminator.h>
#include <Trace.h>

namespace messenger {
namespace {

constexpr terminal::LanguageTexts kNotStarted{
    {u"De camerascanner kon niet worden gestart", u"The camera reader could not be started"}};

} // namespace

QString CameraReaderControl::notStartedStatus(int language)
{
    return kNotStarted.pick(language);
}

CameraReaderControl::CameraReaderControl(std::unique_ptr<ReaderLauncher> launcher, QObject *parent,
                                         QString readerName)
    : QObject(parent)
    , m_launcher(std::move(launcher))
    , m_readerName(std::move(readerName))
{
    m_lookupPause.setObjectName(QStringLiteral("TimerWebCam"));
    m_lookupPause.setSingleShot(true);
    m_lookupPause.setInterval(kLookupPauseMs);
    m_watch.setObjectName(QStringLiteral("timerScanWerFault"));
    m_watch.setSingleShot(true);
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &CameraReaderControl::watch);
}

CameraReaderControl::~CameraReaderControl()
{
    end();
}

void CameraReaderControl::begin()
{
    m_watch.start();
    show();
}

void CameraReaderControl::show()
{
    if (m_ended)
        return;
    if (!m_cam) {
        m_cam = std::make_unique<TCam>(*m_launcher, nullptr, m_readerName);
        connect(m_cam.get(), &TCam::textReceived, this, &CameraReaderControl::codeReceived);
        connect(m_cam.get(), &TCam::launchFailed, this, &CameraReaderControl::readerNotStarted);
        // The controller's own start ran before anyone could hear of its failure.
        if (m_cam->lastLaunchFailed())
            emit readerNotStarted();
        return;
    }
    m_cam->show();
}

void CameraReaderControl::hide()
{
    if (m_cam)
        m_cam->hide();
}

bool CameraReaderControl::lookupMayStart()
{
    if (m_lookupPause.isActive())
        return false;
    hide();
    m_lookupPause.start();
    return true;
}

void CameraReaderControl::killReaders()
{
    if (m_cam)
        m_cam->kill();
    if (m_endEveryReader)
        m_endEveryReader();
    else
        terminal::mainloop::endOwnProcesses(QString::fromUtf16(terminal::mainloop::kCameraReaderProgram));
    m_showAfterEnd = false;
}

void CameraReaderControl::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_watch.stop();
    m_lookupPause.stop();
    if (m_cam)
        m_cam->kill();
}

void CameraReaderControl::watch()
{
    // A reader that ended without being told (it crashed) is forgotten and shown again as soon
    // as the main form is on screen without a customer.
    if (m_cam && m_cam->readerEnded()) {
        protocol::Trace("Camera reader ended; it starts again");
        m_cam->forgetReader();
        m_showAfterEnd = true;
    }
    if (m_showAfterEnd && (!m_mayShowAgain || m_mayShowAgain())) {
        m_showAfterEnd = false;
        show();
    }
    if (!m_ended)
        m_watch.start();
}

} // namespace messenger
