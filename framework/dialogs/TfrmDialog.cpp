/*
 * Builds and runs the message dialog window. The constructor creates the three pictures, the
 * read-only text, the clipboard button and four timers once, and prepare reconfigures them for
 * each request before exec. prepare resets the state and sets up the footer buttons. setText then
 * sizes the window from the text and the screen, placeWindow positions it, and takeBarLook copies
 * the main window's bar. Timers start only in showEvent and stop in hideEvent, so a window that is
 * prepared but not shown runs none of them. Key releases close the window through closeWithResult
 * unless the key guard timer is still running.
 */
#include "TfrmDialog.h"

#include "DialogPictures.h"
#include "DialogTexts.h"
#include "MessageText.h"
#include "frame/MainWindow.h"
#include "frame/ModalResult.h"
#include "frame/TPFooterButtons.h"
#include "frame/TPWindowBar.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace framework {

namespace {

// Two overlapping sheets, drawn so that the button does not depend on a font's symbols.
QIcon clipboardIcon()
{
    // A 16 by 16 transparent pixmap; the second rectangle is offset by 4 and 3 pixels, so the two
    // sheets overlap.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0, 0, 128), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 9, 10);
    painter.drawRect(5, 4, 9, 10);
    return QIcon(pixmap);
}


constexpr QColor kNavy{0, 0, 128};
constexpr int kPictureTop = 4;
constexpr int kTextTop = 56; // below the picture, inside the client area
constexpr int kTextLeft = message::kSideRoom / 2;
constexpr int kClipboardSize = 24;
// Auto-close is capped at one day, so seconds * 1000 in showEvent is at most 86 400 000 and fits
// in an int.
constexpr int kMaxAutoCloseSeconds = 24 * 3600;

QLabel *makePicture(QWidget *parent, const QString &objectName, DialogPicture picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(dialogPicture(picture));
    label->setFixedSize(kDialogPictureSize, kDialogPictureSize);
    // Each picture stays hidden until showPicture picks the one for the message type.
    label->hide();
    return label;
}

} // namespace

TfrmDialog::TfrmDialog(QWidget *parent) : TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmDialog"));
    windowBar()->setMovable(true);
    windowBar()->setShowBtnExit(true);
    setMinimumWidth(message::kMinWidth);

    QWidget *body = clientArea();
    m_imgMessage = makePicture(body, QStringLiteral("imgMessage"), DialogPicture::Message);
    m_imgInformation = makePicture(body, QStringLiteral("imgInformation"), DialogPicture::Information);
    m_imgQuestion = makePicture(body, QStringLiteral("imgQuestion"), DialogPicture::Question);

    m_memText = new QTextEdit(body);
    m_memText->setObjectName(QStringLiteral("memText"));
    m_memText->setReadOnly(true);
    m_memText->setFrameShape(QFrame::NoFrame);
    m_memText->setFocusPolicy(Qt::NoFocus);
    // The text takes no keyboard focus but can still be selected with the mouse.
    m_memText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_memText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memText->document()->setDocumentMargin(0);
    QPalette palette = m_memText->palette();
    palette.setColor(QPalette::Text, kNavy);
    // A transparent base and an unfilled viewport let the client area's background show behind the
    // text.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_memText->setPalette(palette);
    m_memText->viewport()->setAutoFillBackground(false);

    m_btnClipboard = new QToolButton(body);
    m_btnClipboard->setObjectName(QStringLiteral("btnClipboard"));
    m_btnClipboard->setIcon(clipboardIcon());
    m_btnClipboard->setAutoRaise(true);
    m_btnClipboard->setFocusPolicy(Qt::NoFocus);
    m_btnClipboard->setFixedSize(kClipboardSize, kClipboardSize);
    connect(m_btnClipboard, &QToolButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_text); });

    m_tmrBlink = makeTimer(QStringLiteral("tmrBlink"), kBlinkMs, false);
    m_tmrAutoClose = makeTimer(QStringLiteral("tmrAutoClose"), 0, true);
    m_tmrDefaultOk = makeTimer(QStringLiteral("tmrDefaultOk"), kDefaultOkMs, true);
    // While this single-shot guard runs after a show, Enter and Escape releases are ignored.
    m_tmrKeyGuard = makeTimer(QStringLiteral("tmrKeyGuard"), kKeyGuardMs, true);
    // Toggling the visibility every 500 ms makes the Message picture blink; only a Warning starts
    // this timer.
    connect(m_tmrBlink, &QTimer::timeout, this, [this] { m_imgMessage->setVisible(m_imgMessage->isHidden()); });
    // Auto-close answers as if Ok had been pressed.
    connect(m_tmrAutoClose, &QTimer::timeout, this, [this] { closeWithResult(mrOk); });
    // Fires 50 ms after a dialog whose only button is Ok is shown, and makes Ok the default then
    // rather than at once.
    connect(m_tmrDefaultOk, &QTimer::timeout, this, [this] { footer()->setDefaultButton(FooterButton::Ok); });
}

QTimer *TfrmDialog::makeTimer(const QString &objectName, int interval, bool singleShot)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(objectName);
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

bool TfrmDialog::keyGuardActive() const
{
    return m_tmrKeyGuard->isActive();
}

void TfrmDialog::prepare(const DialogRequest &request, int language)
{
    const QWidget *target = request.target.data();
    const QWidget *main = mainWindow();
    // The target's screen is used first, then the main window's, then the primary screen.
    // primaryScreen can still be null, and setText and placeWindow handle a null screen.
    const QScreen *screen = target && target->screen() ? target->screen()
                            : main && main->screen()   ? main->screen()
                                                       : QGuiApplication::primaryScreen();

    // 1, 2: pictures hidden and timers stopped; the auto-close time is kept for the show.
    for (QLabel *picture : {m_imgMessage, m_imgInformation, m_imgQuestion})
        picture->hide();
    for (QTimer *timer : {m_tmrBlink, m_tmrAutoClose, m_tmrDefaultOk, m_tmrKeyGuard})
        timer->stop();
    m_type = request.type;
    // Only Info closes by itself. For example, 90000 seconds becomes 86400, and a negative value
    // becomes 0, which means no auto-close.
    m_autoCloseSeconds =
        request.type == MessageType::Info ? std::clamp(request.autoCloseSeconds, 0, kMaxAutoCloseSeconds) : 0;
    m_escapeDown = false;

    // 4: buttons.
    TPFooterButtons *buttons = footer();
    // Without defaultNo no button is the default at first; tmrDefaultOk may make Ok the default
    // later.
    buttons->setDefaultButton(request.defaultNo ? FooterButton::No : FooterButton::None);
    // Return answers No only for defaultNo requests, which matches the default button.
    m_enterResult = request.defaultNo ? mrNo : mrOk;
    buttons->setShowBtnOk(request.showOk);
    buttons->setShowBtnNo(request.showNo);
    buttons->setShowBtnCancel(request.showCancel);
    buttons->setBtnOkCaption(request.okCaption);
    buttons->setBtnNoCaption(request.noCaption);
    buttons->setBtnCancelCaption(request.cancelCaption);
    // The buttons are reused from the previous message, so each one is enabled again.
    for (FooterButton which : {FooterButton::Ok, FooterButton::No, FooterButton::Cancel})
        buttons->button(which)->setEnabled(true);

    // 3, 5, 6: text, font and size; 7: position.
    setWindowState(Qt::WindowNoState);
    // Starts from the minimum size before setText works out the size for this text.
    resize(message::kMinWidth, message::kStartHeight);
    setText(request.text, screen, request.messageWidth);
    placeWindow(target, screen);

    // 8: clipboard; 9: picture; 10: bar look.
    m_btnClipboard->setToolTip(clipboardHint(language));
    showPicture(request.type);
    takeBarLook(request.caption);
}

void TfrmDialog::setText(const QString &text, const QScreen *screen, int messageWidth)
{
    m_text = text;
    // Without a screen, a 1024 by 768 area is used for the width and height limits.
    const QRect screenArea = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(message::fontPoints(text));
    m_memText->setFont(font);
    m_memText->document()->setDefaultFont(font);

    const message::Arrangement arrangement = message::arrange(text);
    // message::arrange splits the text into display lines and chooses left or centred alignment
    // for all of them.
    m_memText->setPlainText(arrangement.lines.join(QLatin1Char('\n')));
    QTextCursor cursor(m_memText->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(arrangement.leftAligned ? Qt::AlignLeft : Qt::AlignHCenter);
    // Merging one format over the whole document aligns every block the same way.
    cursor.mergeBlockFormat(format);

    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : arrangement.lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const message::Width width = message::windowWidth(
        message::normalizedWidth(messageWidth, screenArea.width()), widest, screenArea.width());

    // Text wider than the screen wraps at the window's width; count the wrapped lines then.
    int lineCount = int(arrangement.lines.size());
    m_memText->setLineWrapMode(width.cappedByScreen ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    if (width.cappedByScreen) {
        QTextDocument *document = m_memText->document();
        document->setTextWidth(width.window - message::kSideRoom);
        // Asking for the size forces a layout, so each block's line count is current before the
        // lines are counted.
        document->documentLayout()->documentSize();
        lineCount = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            lineCount += std::max(1, block.layout()->lineCount());
    }

    // The text height is line spacing times line count; for example, 3 lines at 18 px give 54 px.
    // windowHeight limits this to the screen and reports whether a scroll bar is needed.
    const message::Height height = message::windowHeight(metrics.lineSpacing() * lineCount, screenArea.height());
    m_memText->setVerticalScrollBarPolicy(height.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    resize(width.window, height.window);
    // layoutBody is called directly rather than relying on a resize event.
    layoutBody();
}

void TfrmDialog::placeWindow(const QWidget *target, const QScreen *screen)
{
    const QRect screenArea = screen ? screen->geometry() : QRect();
    if (target) {
        // The preferred spot is 2 px below the target's bottom-left corner, used only when the
        // whole window fits on the screen there.
        const QPoint below = target->mapToGlobal(QPoint(0, target->height() + 2));
        if (screenArea.contains(QRect(below, size()))) {
            move(below);
            return;
        }
    }
    // With no screen the area is empty and contains nothing, so neither move runs and the window
    // keeps its position.
    if (screenArea.isValid())
        move(screenArea.x() + (screenArea.width() - width()) / 2,
             screenArea.y() + (screenArea.height() - height()) / 2);
}

void TfrmDialog::takeBarLook(const QString &caption)
{
    TPWindowBar *bar = windowBar();
    const QWidget *main = mainWindow();
    const TPWindowBar *mainBar = main ? main->findChild<TPWindowBar *>(QStringLiteral("mainbar")) : nullptr;
    // The dialog's own bar never copies itself. Without a separate main bar the look is reset, so
    // nothing is left over from an earlier message.
    if (mainBar && mainBar != bar) {
        bar->copyLookFrom(*mainBar);
    } else {
        bar->setGlyph(QPixmap());
        bar->setShowGlyph(false);
        bar->setHideBackground(false);
        bar->setColor(QColor());
    }
    // An empty caption falls back to the application's display name.
    setCaption(caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption);
}

void TfrmDialog::showPicture(MessageType type)
{
    switch (type) {
    case MessageType::Msg:
    case MessageType::Warning:
        m_imgMessage->show();
        break;
    case MessageType::Info:
        m_imgInformation->show();
        break;
    case MessageType::Dlg:
    case MessageType::DlgWarning:
        m_imgQuestion->show();
        break;
    }
}

void TfrmDialog::layoutBody()
{
    const int w = width();
    // The picture is centred horizontally, and the clipboard button sits 6 px from the right edge
    // at the same top.
    const int pictureLeft = (w - kDialogPictureSize) / 2;
    for (QLabel *picture : {m_imgMessage, m_imgInformation, m_imgQuestion})
        picture->move(pictureLeft, kPictureTop);
    m_btnClipboard->move(w - kClipboardSize - 6, kPictureTop);
    m_memText->setGeometry(kTextLeft, kTextTop, w - message::kSideRoom,
                           std::max(0, height() - message::kChromeHeight));
}

void TfrmDialog::resizeEvent(QResizeEvent *event)
{
    TfrmBasicFooter::resizeEvent(event);
    layoutBody();
}

void TfrmDialog::showEvent(QShowEvent *event)
{
    TfrmBasicFooter::showEvent(event);
    // Spontaneous shows come from the window system rather than from exec, so the timers are not
    // restarted for them.
    if (event->spontaneous())
        return;
    // 11, 12 and the timers of 2 and 9 start with the show.
    m_tmrKeyGuard->start();
    if (m_type == MessageType::Warning)
        m_tmrBlink->start();
    if (m_autoCloseSeconds > 0) {
        m_tmrAutoClose->setInterval(m_autoCloseSeconds * 1000);
        m_tmrAutoClose->start();
    }
    const TPFooterButtons *buttons = footer();
    // Only an Ok-only dialog gets Ok as the default after the delay; with No or Cancel shown, the
    // default set in prepare stays.
    if (buttons->showBtnOk() && !buttons->showBtnNo() && !buttons->showBtnCancel())
        m_tmrDefaultOk->start();
}

void TfrmDialog::hideEvent(QHideEvent *event)
{
    TfrmBasicFooter::hideEvent(event);
    if (event->spontaneous())
        return;
    // Stopping every timer keeps a hidden window from blinking or closing itself later.
    for (QTimer *timer : {m_tmrBlink, m_tmrAutoClose, m_tmrDefaultOk, m_tmrKeyGuard})
        timer->stop();
}

void TfrmDialog::enterReleased()
{
    // Return closes with m_enterResult, which is Ok, or No for defaultNo requests.
    if (!keyGuardActive())
        closeWithResult(m_enterResult);
}

void TfrmDialog::escapePressed()
{
    // The press is remembered, so only a release that follows a press in this window answers
    // Cancel. prepare clears the flag, so a press from before the show does not count.
    m_escapeDown = true;
}

void TfrmDialog::escapeReleased()
{
    // exchange clears the flag in every case, so one press answers at most once.
    if (std::exchange(m_escapeDown, false) && !keyGuardActive())
        closeWithResult(mrCancel);
}

} // namespace framework
