#pragma once

#include "PhotoStore.h"

#include <FrameSource.h>
#include <frame/TfrmBasicFooter.h>

#include <QFrame>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QToolButton;

namespace devices {

// The picture sizing dialog: the chosen picture scaled onto the white 200 x 200 photo, Ok and
// Cancel.
class TfrmImgViewer : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    TfrmImgViewer(const QImage &picture, int language, QWidget *parent = nullptr);
    const QImage &photo() const { return m_photo; }

private:
    QImage m_photo;
};

// What the photo panel needs from the terminal.
struct WebcamSetup {
    terminal::ProgramFolder folder;
    int webcam = 1;   // 2: a camera is offered when one connects
    int language = 0;
};

// The photo panel pnlWebCam beside the customer panel: the card's photo, and buttons to start
// the camera, take a picture, keep it, pick a picture file instead or delete the photo. The
// camera is a frame source (a capture device, or a file standing in for one).
class TfrmWebcam : public QFrame {
    Q_OBJECT
public:
    using FrameSourceFactory = std::function<std::unique_ptr<camera::FrameSource>()>;
    using FileChooser = std::function<QString(QWidget *)>;

    explicit TfrmWebcam(WebcamSetup setup, QWidget *parent = nullptr);
    ~TfrmWebcam() override;

    // The camera; the system's capture device unless set (tests and the demo use a file).
    void setFrameSourceFactory(FrameSourceFactory factory) { m_makeSource = std::move(factory); }
    // The browse dialog; a file dialog unless set.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // After a card lookup: the card's photo (or an empty area); the buttons enabled while editing.
    void showFor(const std::string &projectCode, int cardNumber, bool editing);
    // Editing starts or ends: the photo controls follow.
    void setEditing(bool editing);
    // The screen resets: hidden with its buttons disabled; a picture taken but not kept is
    // deleted and the camera stopped, so that nothing of this card reaches the next one.
    void resetPanel();

    const QString &photoFile() const { return m_photoFile; }
    bool cameraRunning() const { return m_source && m_source->isActive(); }

    void startWebcam();
    void capture();
    void keepCapture();
    void browse();
    void deletePhoto();

private:
    void firstShowing();
    QToolButton *makeButton(const char *name, const QString &symbol, void (TfrmWebcam::*action)());
    void showPhoto();
    void setStatus(const QString &text);
    void frameArrived(const QImage &frame);
    bool ensureSource();
    void stopCamera();
    // Deletes a picture taken but not kept, hides its buttons and stops the camera.
    void discardCapture();

    WebcamSetup m_setup;
    PhotoStore m_store;
    FrameSourceFactory m_makeSource;
    FileChooser m_chooseFile;
    std::unique_ptr<camera::FrameSource> m_source;
    QImage m_lastFrame;
    QString m_photoFile;
    bool m_shownBefore = false;
    bool m_editing = false;

    QLabel *m_imgCapture = nullptr;
    QLabel *m_tsCap321 = nullptr;
    QLabel *m_lblStatus = nullptr;
    QToolButton *m_btnWebcam = nullptr;
    QToolButton *m_btnCapture = nullptr;
    QToolButton *m_btnUpload = nullptr;
    QToolButton *m_btnBrowse = nullptr;
    QToolButton *m_btnDeleteImg = nullptr;
};

} // namespace devices
