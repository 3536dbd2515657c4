/*
 * Builds the reader's window and keeps it in step with a CamReader. The constructor makes the
 * children, hides the drawer and connects the reader's signals: frames, selection changes,
 * messages, and requests to show, hide or end the window. The camera list is filled on the first
 * show. Only then is the combo box's index change wired to applySelection, so a pick starts a
 * camera. A left click on the picture toggles the camera. Closing stops the camera and emits
 * closed(). Each resize lays the children out again and restores their stacking order.
 */
#include "TfrmCamFMX.h"

#include <CamReader.h>
#include <dialogs/TPDialog.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace reader {
namespace {

constexpr int kDrawerWidth = 200;
constexpr int kMargin = 4;

} // namespace

// The children are owned through their Qt parents. The combo box belongs to the drawer, so it
// hides with it.
TfrmCamFMX::TfrmCamFMX(CamReader &reader, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_reader(reader), m_view(new QLabel(this)),
      m_drawerButton(new QToolButton(this)), m_drawer(new QFrame(this)), m_cameras(new QComboBox(m_drawer)),
      m_info(new QLabel(this))
{
    setObjectName(QStringLiteral("frmCamFMX"));
    setWindowTitle(QStringLiteral("Scanner"));
    resize(kClientWidth, kClientHeight);

    m_view->setObjectName(QStringLiteral("imgCameraView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setStyleSheet(QStringLiteral("background: black;"));
    // The picture is a plain label, so its clicks reach this window only through eventFilter.
    m_view->installEventFilter(this);

    m_drawerButton->setObjectName(QStringLiteral("btnDrawer"));
    m_drawerButton->setText(QStringLiteral("\u2630"));
    m_drawerButton->setCheckable(true);

    m_drawer->setObjectName(QStringLiteral("pnlDrawer"));
    m_drawer->setFrameShape(QFrame::StyledPanel);
    m_drawer->setAutoFillBackground(true);
    auto *drawerLayout = new QVBoxLayout(m_drawer);
    auto *caption = new QLabel(QStringLiteral("Select camera"), m_drawer);
    caption->setObjectName(QStringLiteral("lblSelectCamera"));
    m_cameras->setObjectName(QStringLiteral("cbCameras"));
    drawerLayout->addWidget(caption);
    drawerLayout->addWidget(m_cameras);
    drawerLayout->addStretch();
    // Stays hidden until the toggle button is checked.
    m_drawer->hide();

    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_info->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // The drawer is raised over the picture, then the button over the drawer, so the button stays
    // clickable to close the drawer again.
    connect(m_drawerButton, &QToolButton::toggled, this, [this](bool open) {
        m_drawer->setVisible(open);
        m_drawer->raise();
        m_drawerButton->raise();
    });
    connect(&reader, &CamReader::frameShown, this, &TfrmCamFMX::showFrame);
    connect(&reader, &CamReader::selectionChanged, this, &TfrmCamFMX::showSelection);
    connect(&reader, &CamReader::messageRequested, this, &TfrmCamFMX::showMessage);
    connect(&reader, &CamReader::showRequested, this, [this] {
        show();
        raise();
    });
    connect(&reader, &CamReader::hideRequested, this, &QWidget::hide);
    connect(&reader, &CamReader::endRequested, this, &QWidget::close);
    // Lays the children out once for the starting size; later layouts come from resizeEvent.
    placeControls();
}

void TfrmCamFMX::showMessage(const QString &text)
{
    // The dialog opens from the event loop after the current event, not inside the caller. The
    // text is captured by value, so the caller's string may already be gone.
    QTimer::singleShot(0, this, [this, text] { framework::TPDialog::Message(text, this); });
}

void TfrmCamFMX::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag makes later shows (after hideRequested and showRequested) leave the list and its
    // connection alone.
    if (!m_listFilled)
        fillCameraList();
}

void TfrmCamFMX::fillCameraList()
{
    m_listFilled = true;
    m_cameras->addItems(m_reader.deviceNames());
    // An empty list gets index -1, so nothing is selected. Otherwise the first camera is shown as
    // current without starting it.
    m_cameras->setCurrentIndex(m_reader.deviceNames().isEmpty() ? -1 : 0);
    // Attached only now, so that filling the list starts nothing.
    connect(m_cameras, &QComboBox::currentIndexChanged, &m_reader, &CamReader::applySelection);
}

void TfrmCamFMX::showFrame(const QImage &frame)
{
    // Each frame is scaled to the label's current size with its aspect ratio kept. The fast
    // transformation is used because this runs for every frame shown.
    m_view->setPixmap(QPixmap::fromImage(frame.scaled(m_view->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
}

void TfrmCamFMX::showSelection(int index, const QString &name)
{
    // Without the blocker, setCurrentIndex would emit currentIndexChanged and call applySelection
    // again, stopping and restarting the camera just chosen.
    const QSignalBlocker quiet(m_cameras);
    m_cameras->setCurrentIndex(index);
    m_info->setText(name);
}

void TfrmCamFMX::closeEvent(QCloseEvent *event)
{
    // The camera is stopped before the window goes; the event is left accepted, and closed()
    // follows.
    m_reader.StopCam();
    QWidget::closeEvent(event);
    emit closed();
}

void TfrmCamFMX::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void TfrmCamFMX::placeControls()
{
    m_view->setGeometry(rect());
    m_drawerButton->move(kMargin, kMargin);
    // The drawer runs from just below the button to the bottom edge, at most 200 wide. A 340 wide
    // window gives 200; a 150 wide one gives 150.
    m_drawer->setGeometry(0, m_drawerButton->geometry().bottom() + kMargin, qMin(kDrawerWidth, width()),
                          height() - m_drawerButton->geometry().bottom() - kMargin);
    // The label takes the right half less the margin. At 340 wide it starts at x 170 and is 166
    // wide, with its hint's height.
    m_info->setGeometry(width() / 2, kMargin, width() / 2 - kMargin, m_info->sizeHint().height());
    // Child widgets stack in creation order, so the picture would cover the others after a
    // re-layout. The raises put the label, then the drawer, then the button on top.
    m_info->raise();
    m_drawer->raise();
    m_drawerButton->raise();
}

bool TfrmCamFMX::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the picture counts. Returning true keeps it from the label;
    // every other event goes on as usual.
    if (watched == m_view && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_reader.toggleCamera();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace reader
