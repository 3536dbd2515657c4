#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace devices::camera {
class FrameSource;
}

namespace reader {

class CamScannerSettings;
class FrameLoop;

// The camera reader without its window: the camera list and the chosen camera, starting and
// stopping the camera, the terminal's commands and the texts sent back. The window shows what
// this asks for (messages, its own visibility) and hands on clicks and picks.
class CamReader : public QObject
{
    Q_OBJECT

public:
    // Sends a text to the terminal (the last sender); false when none is known.
    using Reply = std::function<bool(const QString &text)>;

    static constexpr char16_t kNoCamera[] = u"No camera found!";

    // The camera list is read once, now; the first camera is selected.
    CamReader(devices::camera::FrameSource &source, CamScannerSettings &settings, FrameLoop &loop, Reply reply,
              QObject *parent = nullptr);

    const QStringList &deviceNames() const { return m_devices; }
    int selectedDevice() const { return m_selected; }
    bool cameraActive() const;

    // Chooses the stored camera (when it names one of the list) and starts it.
    void StartCam();
    void StopCam();
    // The camera at `index` of the list (a pick in the camera list, or StartCam): stored in
    // the settings, then started in place of the one running. Failures are ignored.
    void applySelection(int index);
    // A click on the picture: stops the camera when it runs, else StartCam.
    void toggleCamera();
    // Sends a decoded text to the terminal; nothing when no terminal has spoken yet.
    bool SendData(const QString &text);
    // A text from the terminal.
    void receive(const QString &text);

signals:
    // A frame to show (from the frame loop).
    void frameShown(const QImage &frame);
    void selectionChanged(int index, const QString &name);
    void messageRequested(const QString &text);
    void showRequested();
    void hideRequested();
    void endRequested();

private:
    devices::camera::FrameSource &m_source;
    CamScannerSettings &m_settings;
    FrameLoop &m_loop;
    Reply m_reply;
    QStringList m_devices;
    int m_selected = 0;
};

} // namespace reader
