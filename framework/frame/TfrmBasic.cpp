/*
 * Assembles the frameless dialog: a window bar over a client widget in a vertical layout, plus a
 * size grip kept in the bottom-right corner. Showing applies placement, centring and maximising
 * before the dialog becomes visible; accept and reject route through closeWithResult with Ok and
 * Cancel.
 */
#include "TfrmBasic.h"

#include "MainWindow.h"
#include "ModalResult.h"
#include "TPWindowBar.h"
#include "placement/WidgetPlacement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace framework {

namespace {
constexpr int kGripSize = 14;
}

TfrmBasic::TfrmBasic(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    m_windowBar = new TPWindowBar(this);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("pnlClient"));
    m_frameLayout = new QVBoxLayout(this);
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    m_frameLayout->setSpacing(0);
    m_frameLayout->addWidget(m_windowBar);
    m_frameLayout->addWidget(m_client, 1);

    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->setFixedSize(kGripSize, kGripSize);
    m_sizeGrip->hide();
    // The bar reports sizable or maximised changes, and the grip is shown or hidden to match.
    connect(m_windowBar, &TPWindowBar::frameChanged, this, &TfrmBasic::updateFrame);
}

void TfrmBasic::setCaption(const QString &caption)
{
    m_windowBar->setCaption(caption);
    setWindowTitle(caption);
}

QString TfrmBasic::caption() const
{
    return m_windowBar->caption();
}

bool TfrmBasic::keepsPlacement() const
{
    return m_windowBar->movable() && m_windowBar->sizable() && this != mainWindow();
}

void TfrmBasic::setVisible(bool visible)
{
    // Preparation runs only on the hidden-to-visible change and before QDialog shows the window.
    if (visible && !isVisible())
        prepareToShow();
    QDialog::setVisible(visible);
}

void TfrmBasic::prepareToShow()
{
    // A restored placement wins; centring is only the fallback when none is kept or none was
    // stored.
    const bool placed = keepsPlacement() && restoreWindowPlacement(this);
    if (!placed && m_windowBar->openCentered())
        centreOnScreen(this);
    if (m_windowBar->maximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    updateFrame();
}

void TfrmBasic::updateFrame()
{
    m_sizeGrip->setVisible(m_windowBar->sizable() && !isMaximized());
    m_sizeGrip->raise();
}

void TfrmBasic::closeWithResult(int result)
{
    if (keepsPlacement() && isVisible())
        storeWindowPlacement(this);
    const QPoint designPosition = pos();
    const bool moveAway = m_designPositioned && isVisible() && !isMaximized();
    if (moveAway) {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // Moves the window just past the screen's right edge, e.g. to x 1920 when the geometry
        // ends at 1919, keeping y; repainting the main window clears what the dialog covered.
        move(screen ? screen->geometry().right() + 1 : x(), y());
        if (QWidget *main = mainWindow())
            main->repaint();
    }
    done(result);
    // The next show starts at the design position again.
    if (moveAway)
        move(designPosition);
}

void TfrmBasic::accept()
{
    closeWithResult(mrOk);
}

void TfrmBasic::reject()
{
    closeWithResult(mrCancel);
}

void TfrmBasic::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without a system frame a thin line in the bar's colour keeps the window apart.
    QPainter painter(this);
    painter.setPen(m_windowBar->color());
    // Shrinking by one pixel keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmBasic::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The grip is placed by hand in the bottom-right 14 by 14 corner on each resize and raised
    // above the layout's widgets.
    m_sizeGrip->move(width() - kGripSize, height() - kGripSize);
    m_sizeGrip->raise();
}

} // namespace framework
