#include "TPWindowBar.h"

#include "MainWindow.h"
#include "ModalResult.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace framework {

namespace {
constexpr QColor kDefaultColor{31, 60, 136};
constexpr int kGlyphSize = 20;
} // namespace

TPWindowBar::TPWindowBar(QWidget *parent) : QWidget(parent), m_color(kDefaultColor)
{
    setObjectName(QStringLiteral("windowBar"));
    setFixedHeight(kFixedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_glyphLabel = new QLabel(this);
    m_glyphLabel->setObjectName(QStringLiteral("imgGlyph"));
    m_glyphLabel->setFixedSize(kGlyphSize, kGlyphSize);
    // Stays hidden until updateGlyph finds both a glyph and the show flag set.
    m_glyphLabel->hide();
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("lblCaption"));
    // Captions come from the service (shop names): shown as they are, never as markup.
    m_captionLabel->setTextFormat(Qt::PlainText);
    QFont captionFont = m_captionLabel->font();
    captionFont.setBold(true);
    m_captionLabel->setFont(captionFont);

    m_btnCopyright = makeButton(QStringLiteral("btnCopyright"), QChar(0x00A9));
    m_btnMinimize = makeButton(QStringLiteral("btnMinimize"), QChar(0x2013));
    m_btnMaximize = makeButton(QStringLiteral("btnMaximize"), QChar(0x25A1));
    m_btnOk = makeButton(QStringLiteral("btnOk"), QChar(0x2713));
    m_btnExit = makeButton(QStringLiteral("btnExit"), QChar(0x2715));
    m_btnCopyright->hide();
    m_btnMinimize->hide();
    m_btnMaximize->hide();
    m_btnOk->hide();

    connect(m_btnExit, &QToolButton::clicked, this, &TPWindowBar::exit);
    connect(m_btnOk, &QToolButton::clicked, this, &TPWindowBar::ok);
    connect(m_btnMinimize, &QToolButton::clicked, this, &TPWindowBar::minimize);
    connect(m_btnMaximize, &QToolButton::clicked, this, &TPWindowBar::toggleMaximized);
    connect(m_btnCopyright, &QToolButton::clicked, this, &TPWindowBar::copyright);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 2, 0);
    layout->setSpacing(4);
    layout->addWidget(m_glyphLabel);
    layout->addWidget(m_captionLabel, 1);
    // The buttons sit in this order at the right, after the caption label, which takes all spare
    // width.
    for (QToolButton *button : {m_btnCopyright, m_btnMinimize, m_btnMaximize, m_btnOk, m_btnExit})
        layout->addWidget(button);
    // Runs here so the text palette matches the default bar colour from the start.
    setColor(kDefaultColor);
}

QToolButton *TPWindowBar::makeButton(const QString &objectName, QChar symbol)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(QString(symbol));
    button->setAutoRaise(true);
    // NoFocus means clicking a bar button does not pull keyboard focus away from the window's
    // controls.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(24, 22);
    return button;
}

void TPWindowBar::setCaption(const QString &caption)
{
    m_captionLabel->setText(caption);
}

QString TPWindowBar::caption() const
{
    return m_captionLabel->text();
}

void TPWindowBar::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    updateGlyph();
}

void TPWindowBar::setShowGlyph(bool show)
{
    m_showGlyph = show;
    updateGlyph();
}

void TPWindowBar::updateGlyph()
{
    // The glyph is scaled into the 20 by 20 label keeping its aspect ratio, so a 40 by 30 pixmap
    // becomes 20 by 15.
    const bool visible = m_showGlyph && !m_glyph.isNull();
    m_glyphLabel->setPixmap(visible ? m_glyph.scaled(kGlyphSize, kGlyphSize, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation)
                                    : QPixmap());
    m_glyphLabel->setVisible(visible);
}

void TPWindowBar::setHideBackground(bool hide)
{
    m_hideBackground = hide;
    update();
}

void TPWindowBar::setColor(const QColor &color)
{
    m_color = color.isValid() ? color : kDefaultColor;
    // Light text on dark bars, dark text on light ones.
    const QColor text = m_color.lightness() < 140 ? QColor(Qt::white) : QColor(Qt::black);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    setPalette(palette);
    update();
}

void TPWindowBar::setShowBtnExit(bool show) { m_btnExit->setVisible(show); }
void TPWindowBar::setShowBtnOk(bool show) { m_btnOk->setVisible(show); }
void TPWindowBar::setShowBtnMinimize(bool show) { m_btnMinimize->setVisible(show); }
void TPWindowBar::setShowBtnMaximize(bool show) { m_btnMaximize->setVisible(show); }
void TPWindowBar::setShowBtnCopyright(bool show) { m_btnCopyright->setVisible(show); }
// isHidden reflects the flag set here even while the window itself is not shown, unlike isVisible.
bool TPWindowBar::showBtnExit() const { return !m_btnExit->isHidden(); }
bool TPWindowBar::showBtnOk() const { return !m_btnOk->isHidden(); }
bool TPWindowBar::showBtnMinimize() const { return !m_btnMinimize->isHidden(); }
bool TPWindowBar::showBtnMaximize() const { return !m_btnMaximize->isHidden(); }
bool TPWindowBar::showBtnCopyright() const { return !m_btnCopyright->isHidden(); }

void TPWindowBar::setMovable(bool movable)
{
    m_movable = movable;
    // Only the height changes here; dragging checks m_movable on each press.
    setFixedHeight(movable ? kMovableHeight : kFixedHeight);
}

void TPWindowBar::setSizable(bool sizable)
{
    m_sizable = sizable;
    emit frameChanged();
}

void TPWindowBar::setMaximized(bool maximized)
{
    m_maximized = maximized;
    QWidget *target = window();
    // Before the window is shown only the flag is stored, and TfrmBasic applies it when showing;
    // target equals this when the bar has no parent.
    if (target != this && target->isVisible()) {
        if (maximized)
            target->showMaximized();
        else
            target->showNormal();
    }
    emit frameChanged();
}

void TPWindowBar::setOpenCentered(bool centred)
{
    m_openCentered = centred;
}

void TPWindowBar::copyLookFrom(const TPWindowBar &other)
{
    m_glyph = other.m_glyph;
    m_showGlyph = other.m_showGlyph;
    updateGlyph();
    setHideBackground(other.m_hideBackground);
    setColor(other.m_color);
}

void TPWindowBar::exit()
{
    bool continueClosing = true;
    if (m_onExit)
        m_onExit(continueClosing);
    if (!continueClosing)
        return;
    QWidget *target = window();
    // On the main window Exit ends the event loop after minimising rather than closing the window
    // with Cancel.
    if (target == mainWindow()) {
        target->showMinimized();
        QCoreApplication::quit();
        return;
    }
    closeWindow(target, mrCancel);
}

void TPWindowBar::ok()
{
    bool continueClosing = true;
    if (m_onOk)
        m_onOk(continueClosing);
    if (continueClosing)
        closeWindow(window(), mrOk);
}

void TPWindowBar::minimize()
{
    // The main window, when set, is minimised together with the bar's own window.
    if (QWidget *main = mainWindow())
        main->showMinimized();
    if (window() != this)
        window()->showMinimized();
}

void TPWindowBar::toggleMaximized()
{
    // Does nothing unless the bar is sizable; the new state comes from the window's actual state,
    // not from m_maximized.
    if (m_sizable)
        setMaximized(!window()->isMaximized());
}

void TPWindowBar::copyright()
{
    if (m_onCopyright)
        m_onCopyright();
}

void TPWindowBar::paintEvent(QPaintEvent *)
{
    // With the background hidden the bar draws no fill of its own.
    if (m_hideBackground)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void TPWindowBar::mousePressEvent(QMouseEvent *event)
{
    // Maximised windows are not dragged; other presses go to the base class.
    if (!m_movable || event->button() != Qt::LeftButton || window()->isMaximized()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The window manager moves the window where it can; otherwise the bar drags it itself.
    QWindow *handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_dragging = true;
    // Keeps the press position relative to the frame's corner: a press at 500, 310 on a window
    // whose frame starts at 400, 300 gives 100, 10, and each move puts the corner at the cursor
    // minus that offset.
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TPWindowBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QWidget::mouseMoveEvent(event);
}

void TPWindowBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Clearing on every release ends a drag started here; a system move never sets the flag.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace framework
