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
constexpr terminal::LanguageTexts kKeepsEnding{
    {u"De camerascanner stopt steeds direct na het starten. Start hem opnieuw met \"Kill camera...\".",
     u"The camera reader keeps stopping right after its start. Start it again with \"Kill camera...\"."}};

} // namespace

QString CameraReaderControl::notStartedStatus(int language)
{
    return kNotStarted.pick(language);
}

QString CameraReaderControl::keepsEndingStatus(int language)
{
    return kKeepsEnding.pick(language);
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
    endEveryReader();
    m_watch.start();
    show();
}

void CameraReaderControl::endEveryReader()
{
    if (m_endEveryReader)
        m_endEveryReader();
    else
        terminal::mainloop::endOwnProcesses(QString::fromUtf16(terminal::mainloop::kCameraReaderProgram));
}

void CameraReaderControl::show()
{
    if (m_ended || m_gaveUp)
        return;
    m_codeOnScreen.clear();
    if (!m_cam) {
        m_cam = std::make_unique<TCam>(*m_launcher, nullptr, m_readerName);
        connect(m_cam.get(), &TCam::textReceived, this, &CameraReaderControl::passOn);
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
    endEveryReader();
    m_showAfterEnd = false;
    m_silentEnds = 0;
    m_gaveUp = false;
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

void CameraReaderControl::passOn(const QString &text)
{
    // A code left in view while its card is on screen would look the card up again and wipe
    // what is being typed for it.
    if (!m_codeOnScreen.isEmpty() && text == m_codeOnScreen)
        return;
    m_codeOnScreen = text;
    emit codeReceived(text);
}

void CameraReaderControl::watch()
{
    // A reader that ended without being told (it crashed) is forgotten and shown again as soon
    // as the main form is on screen without a customer.
    if (m_cam && m_cam->readerEnded()) {
        m_silentEnds = m_cam->readerAnswered() ? 0 : m_silentEnds + 1;
        m_cam->forgetReader();
        // Readers that end without a word, one after the other, are not started in a loop: the
        // status line says so, and "Kill camera..." tries again.
        if (m_silentEnds >= kSilentEndsBeforeGivingUp) {
            protocol::Trace("Camera reader keeps ending; not started again");
            m_gaveUp = true;
            m_showAfterEnd = false;
            emit readerKeepsEnding();
        } else {
            protocol::Trace("Camera reader ended; it starts again");
            m_showAfterEnd = true;
        }
    }
    if (m_showAfterEnd && (!m_mayShowAgain || m_mayShowAgain())) {
        m_showAfterEnd = false;
        show();
    }
    if (!m_ended)
        m_watch.start();
}

} // namespace messenger
