#include "TfrmWebcam.h"

#include "PhotoTexts.h"

#include <CameraFrameSource.h>
#include <Translations.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace devices {
namespace {

constexpr QSize kPanelSize(230, 253);
constexpr int kCancelLine = 59;

QLabel *pictureArea(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(kPhotoSide, kPhotoSide);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmImgViewer::TfrmImgViewer(const QImage &picture, int language, QWidget *parent)
    : framework::TfrmBasicFooter(parent), m_photo(composePhoto(picture))
{
    setObjectName(QStringLiteral("frmImgViewer"));
    auto *layout = new QVBoxLayout(clientArea());
    QLabel *image = pictureArea(clientArea(), "imgPhoto");
    image->setPixmap(QPixmap::fromImage(m_photo));
    layout->addWidget(image, 0, Qt::AlignCenter);
    footer()->setShowBtnOk(true);
    footer()->setShowBtnCancel(true);
    footer()->setBtnOkCaption(QStringLiteral("Ok"));
    if (const QString cancel = terminal::TranslationLine(kCancelLine); !cancel.isEmpty())
        footer()->setBtnCancelCaption(cancel);
    Q_UNUSED(language);
}

TfrmWebcam::TfrmWebcam(WebcamSetup setup, QWidget *parent)
    : QFrame(parent), m_setup(std::move(setup)), m_store(m_setup.folder)
{
    setObjectName(QStringLiteral("pnlWebCam"));
    setFixedSize(kPanelSize);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#pnlWebCam { border-radius: 10px; border: 1px solid #8080a0;"
                                 " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde4f4); }"));
    m_makeSource = [] { return std::unique_ptr<camera::FrameSource>(std::make_unique<camera::CameraFrameSource>()); };
    m_chooseFile = [](QWidget *over) {
        return QFileDialog::getOpenFileName(over, QString(), QString(), QString::fromUtf16(kPictureFilter));
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 8, 15, 8);
    layout->setSpacing(4);
    auto *pictures = new QGridLayout;
    m_imgCapture = pictureArea(this, "imgCapture");
    m_imgCapture->setFrameShape(QFrame::Box);
    m_tsCap321 = pictureArea(this, "tsCap321");
    m_tsCap321->hide();
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblCameraStatus"));
    m_lblStatus->setTextFormat(Qt::PlainText);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setAlignment(Qt::AlignCenter);
    m_lblStatus->hide();
    pictures->addWidget(m_imgCapture, 0, 0);
    pictures->addWidget(m_tsCap321, 0, 0);
    pictures->addWidget(m_lblStatus, 0, 0, Qt::AlignBottom);
    layout->addLayout(pictures);

    auto *buttons = new QHBoxLayout;
    m_btnWebcam = makeButton("btnWebcam", QStringLiteral("\u25B6"), &TfrmWebcam::startWebcam);
    m_btnCapture = makeButton("btnCapture", QStringLiteral("\u25C9"), &TfrmWebcam::capture);
    m_btnUpload = makeButton("btnUpload", QStringLiteral("\u2713"), &TfrmWebcam::keepCapture);
    m_btnBrowse = makeButton("btnBrowse", QStringLiteral("\u2026"), &TfrmWebcam::browse);
    m_btnDeleteImg = makeButton("btnDeleteImg", QStringLiteral("\u2715"), &TfrmWebcam::deletePhoto);
    for (QToolButton *button : {m_btnWebcam, m_btnCapture, m_btnUpload, m_btnBrowse, m_btnDeleteImg})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_btnWebcam->setToolTip(QString::fromUtf16(kStartWebcamHint));
    m_btnCapture->setToolTip(QStringLiteral("Foto maken..."));
    m_btnUpload->setToolTip(QStringLiteral("Foto opslaan..."));
    m_btnBrowse->setToolTip(QStringLiteral("Bladeren naar afbeelding..."));
    m_btnDeleteImg->setToolTip(QStringLiteral("Afbeelding verwijderen..."));
    m_btnUpload->hide();
    hide();
}

TfrmWebcam::~TfrmWebcam() = default;

QToolButton *TfrmWebcam::makeButton(const char *name, const QString &symbol, void (TfrmWebcam::*action)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(symbol);
    button->setFixedSize(32, 28);
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    connect(button, &QToolButton::clicked, this, action);
    return button;
}

void TfrmWebcam::firstShowing()
{
    m_shownBefore = true;
    const PhotoHints hints = photoHints(m_setup.language);
    m_btnWebcam->setToolTip(hints.start);
    m_btnCapture->setToolTip(hints.capture);
    m_btnUpload->setToolTip(hints.save);
    m_btnBrowse->setToolTip(hints.browse);
    m_btnDeleteImg->setToolTip(hints.remove);
    m_btnWebcam->hide();
    m_btnCapture->hide();
    // A picture left from an earlier run belongs to nobody now.
    m_store.dropCapture();
    // A camera is offered only where the setting asks for one and a device is there.
    if (m_setup.webcam == 2 && ensureSource()) {
        if (!m_source->deviceNames().isEmpty())
            m_btnWebcam->show();
        else
            setStatus(noCameraText(m_setup.language));
    }
}

bool TfrmWebcam::ensureSource()
{
    if (!m_source && m_makeSource) {
        m_source = m_makeSource();
        if (m_source)
            connect(m_source.get(), &camera::FrameSource::frameArrived, this, &TfrmWebcam::frameArrived);
    }
    return m_source != nullptr;
}

void TfrmWebcam::showFor(const std::string &projectCode, int cardNumber, bool editing)
{
    if (!m_shownBefore)
        firstShowing();
    const QString photoFile = m_store.photoFile(projectCode, cardNumber);
    // Another card: what was taken for the one before is not offered for this one. The same card
    // shown again (after its data was saved) keeps it.
    if (photoFile != m_photoFile)
        discardCapture();
    m_photoFile = photoFile;
    showPhoto();
    show();
    raise();
    setEditing(editing);
}

void TfrmWebcam::showPhoto()
{
    const QImage photo(m_photoFile);
    if (photo.isNull())
        m_imgCapture->clear();
    else
        m_imgCapture->setPixmap(QPixmap::fromImage(photo));
    m_btnDeleteImg->setVisible(!photo.isNull());
}

void TfrmWebcam::setEditing(bool editing)
{
    m_editing = editing;
    for (QToolButton *button : {m_btnWebcam, m_btnCapture, m_btnUpload, m_btnBrowse})
        button->setEnabled(editing);
    m_btnDeleteImg->setEnabled(editing && QFileInfo::exists(m_photoFile));
}

void TfrmWebcam::resetPanel()
{
    discardCapture();
    setEditing(false);
    m_imgCapture->clear();
    hide();
}

void TfrmWebcam::discardCapture()
{
    m_store.dropCapture();
    m_btnUpload->hide();
    stopCamera();
}

void TfrmWebcam::setStatus(const QString &text)
{
    m_lblStatus->setText(text);
    m_lblStatus->setVisible(!text.isEmpty());
}

// ------------------------------------------------------------------ camera

void TfrmWebcam::stopCamera()
{
    if (cameraRunning())
        m_source->stop();
    m_tsCap321->hide();
    m_btnCapture->hide();
    m_btnWebcam->setToolTip(QString::fromUtf16(kStartWebcamHint));
}

void TfrmWebcam::startWebcam()
{
    if (cameraRunning()) {
        stopCamera();
        m_btnUpload->hide();
        return;
    }
    setStatus({});
    if (!ensureSource())
        return;
    m_lastFrame = {};
    m_source->start();
    if (!m_source->isActive()) {
        // No camera: the panel says so and stays as it was.
        setStatus(noCameraText(m_setup.language));
        return;
    }
    m_tsCap321->show();
    m_tsCap321->raise();
    m_btnCapture->show();
    m_btnWebcam->setToolTip(QString::fromUtf16(kStopWebcamHint));
}

void TfrmWebcam::frameArrived(const QImage &frame)
{
    m_lastFrame = frame;
    if (m_tsCap321->isVisible())
        m_tsCap321->setPixmap(QPixmap::fromImage(composePhoto(frame)));
}

void TfrmWebcam::capture()
{
    if (m_lastFrame.isNull() || !m_store.saveCapture(composePhoto(m_lastFrame)))
        return;
    m_imgCapture->setPixmap(QPixmap(m_store.captureFile()));
    m_tsCap321->hide();
    m_btnUpload->show();
}

void TfrmWebcam::keepCapture()
{
    // Not kept: the picture and its button stay for another try; the earlier photo is whole.
    if (!m_store.keepCapture(m_photoFile))
        return;
    m_btnCapture->hide();
    m_btnUpload->hide();
    m_tsCap321->hide();
    showPhoto();
    m_btnDeleteImg->setEnabled(m_editing && QFileInfo::exists(m_photoFile));
}

// ------------------------------------------------------------------ files

void TfrmWebcam::browse()
{
    const QString file = m_chooseFile(this);
    if (file.isEmpty())
        return;
    const LoadedPicture loaded = loadPicture(file, m_setup.language);
    if (!loaded.error.isEmpty()) {
        framework::TPDialog::Message(loaded.error);
        return;
    }
    TfrmImgViewer viewer(loaded.picture, m_setup.language, window());
    if (framework::ShowVeiled(&viewer) != framework::mrOk)
        return;
    m_store.keep(viewer.photo(), m_photoFile);
    showPhoto();
    m_btnDeleteImg->setEnabled(m_editing && QFileInfo::exists(m_photoFile));
}

void TfrmWebcam::deletePhoto()
{
    if (framework::TPDialog::Question(deletePhotoQuestion(m_setup.language)) != framework::mrOk)
        return;
    m_store.remove(m_photoFile);
    m_imgCapture->clear();
    m_btnDeleteImg->setEnabled(false);
}

} // namespace devices
