/*
 * Links a frame source, the settings and the frame loop into one reader. Frames go source →
 * FrameLoop::takeFrame → frameShown, which is re-emitted to the window. Decoded texts go codeRead
 * → SendData → the reply callback. Starting picks the stored camera when it is valid and applies
 * the selection. Applying stores the index, stops the source, chooses the device, emits
 * selectionChanged and starts it again. Terminal texts are turned by readerStepFor into an
 * optional reply, sent first, and an action. The action starts or stops the camera, switches
 * decoding with the window's visibility, ends the program, or reports an unknown command.
 */
#include "CamReader.h"

#include "CamScannerSettings.h"
#include "FrameLoop.h"

#include <Commands.h>
#include <FrameSource.h>

namespace reader {

CamReader::CamReader(devices::camera::FrameSource &source, CamScannerSettings &settings, FrameLoop &loop,
                     Reply reply, QObject *parent)
    : QObject(parent), m_source(source), m_settings(settings), m_loop(loop), m_reply(std::move(reply)),
      m_devices(source.deviceNames())
{
    // The source feeds the loop directly; this object only relays the loop's output.
    connect(&source, &devices::camera::FrameSource::frameArrived, &loop, &FrameLoop::takeFrame);
    connect(&loop, &FrameLoop::frameShown, this, &CamReader::frameShown);
    connect(&loop, &FrameLoop::codeRead, this, &CamReader::SendData);
}

bool CamReader::cameraActive() const
{
    return m_source.isActive();
}

void CamReader::StartCam()
{
    if (m_devices.isEmpty()) {
        emit messageRequested(QString::fromUtf16(kNoCamera));
        return;
    }
    // Only a stored index from 1 to the count less one replaces the current choice. With 3
    // cameras, "2" selects 2; "0", "7" or text leave m_selected as it was (0 at first, else the
    // last pick).
    if (const auto stored = storedDeviceToSelect(m_settings.currentDevice(), static_cast<int>(m_devices.size())))
        m_selected = *stored;
    applySelection(m_selected);
}

void CamReader::StopCam()
{
    if (m_source.isActive())
        m_source.stop();
}

void CamReader::applySelection(int index)
{
    // Out of range, including the -1 of an empty combo box, changes nothing.
    if (index < 0 || index >= m_devices.size())
        return;
    m_selected = index;
    m_settings.setCurrentDevice(index); // a settings file that cannot be written changes nothing here
    // The running camera is stopped before another is chosen. Whether chooseDevice succeeds is not
    // checked.
    m_source.stop();
    m_source.chooseDevice(m_devices.at(index));
    // Emitted before start, so the window names the camera even if starting fails.
    emit selectionChanged(index, m_devices.at(index));
    m_source.start();
}

void CamReader::toggleCamera()
{
    if (m_source.isActive())
        StopCam();
    else
        StartCam();
}

bool CamReader::SendData(const QString &text)
{
    // An empty callback counts as no terminal and gives false.
    return m_reply && m_reply(text);
}

void CamReader::receive(const QString &text)
{
    using messenger::ReaderAction;
    const messenger::ReaderStep step = messenger::readerStepFor(text.toStdString());
    // A reply the command carries goes out before its action runs.
    if (!step.reply.empty())
        SendData(QString::fromLatin1(step.reply.data(), static_cast<qsizetype>(step.reply.size())));
    switch (step.action) {
    case ReaderAction::StartCamera:
        StartCam();
        break;
    case ReaderAction::StopCamera:
        StopCam();
        break;
    case ReaderAction::HideWindow:
        // Hidden while the terminal shows a card: nothing is read until it is shown again.
        m_loop.setDecoding(false);
        emit hideRequested();
        break;
    case ReaderAction::ShowWindow:
        m_loop.setDecoding(true);
        emit showRequested();
        break;
    case ReaderAction::StopCameraAndEnd:
        StopCam();
        emit endRequested();
        break;
    case ReaderAction::ShowUnknown:
        emit messageRequested(QStringLiteral("command unknown: ") + text);
        break;
    case ReaderAction::None:
        break;
    }
}

} // namespace reader
