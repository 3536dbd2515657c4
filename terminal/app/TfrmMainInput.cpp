// Keys and mouse presses of the main window, the service gesture, the clock in the window bar and the inactivity time-out.
#include "TfrmMain.h"

#include <BarFitting.h>
#include <KeyRules.h>
#include <MainLoopRules.h>

#include <SystemPrinters.h>

#include <calls/ServiceCallWait.h>
#include <frame/TPWindowBar.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace terminal {
namespace {

constexpr int kBarMargin = 6;

// Fields with their own key rules; names of the customer panel.
constexpr std::array kPhoneFields = {"edtPhone", "edtMobile"};
constexpr std::array kNotesFields = {"memoInfo"};

bool isNamed(const QObject *object, const auto &names)
{
    for (const char *name : names)
        if (object->objectName() == QLatin1String(name))
            return true;
    return false;
}

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// Presses a button of a later feature when it is there, shown and enabled.
bool pressIfReady(QWidget *root, const char *name)
{
    auto *button = root->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key a control leaves alone passes on to its parents; only its first receiver (the
        // window's focused control) counts.
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (!receiver || receiver->window() != this)
            break;
        if (receiver != (focusWidget() ? focusWidget() : this))
            break;
        return handleKeyPress(receiver, static_cast<QKeyEvent *>(event));
    }
    case QEvent::MouseButtonPress: {
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (receiver && receiver->window() == this)
            handleMousePress(watched);
        break;
    }
    case QEvent::Resize:
        if (watched == m_client)
            arrangeClient();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::activity()
{
    if (!m_settings.timeout)
        return;
    m_inactivity.activity();
    m_lblTimeout->clear();
    m_lblTimeout->hide();
}

bool TfrmMain::handleKeyPress(QWidget *receiver, QKeyEvent *event)
{
    const int key = event->key();
    activity();
    // Any key hides the warning sign (customer panel).
    if (auto *warning = findChild<QWidget *>(QStringLiteral("imgWarn")))
        warning->hide();

    if (!isModifier(key)) {
        const auto action = m_gesture.keyPressed(key, mainloop::mainLoopRule(m_settings.ProjectCode).cardPrinterKeyB);
        if (action != mainloop::ServiceGesture::Action::None) {
            applyGesture(action);
            return true;
        }
    }

    if (key == Qt::Key_Escape) {
        // An amount on the transaction form is cleared first; the next Escape cancels.
        if (!escapeClearsAmount())
            Cancel();
        return true;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_S && pressIfReady(this, "btnSave"))
            return true;
        if (key == Qt::Key_E && pressIfReady(this, "btnEdit"))
            return true;
    }
    // The hidden field's keys are card input; the field itself keeps no text.
    if (receiver == m_edtDummy)
        return dummyKeyPressed(event);
    // Amount mode: plus and minus choose the direction; every other key goes on to the focused
    // control of the transaction form, whose key preview (FormKeyDown) takes it there.
    if (m_amountMode && m_transact) {
        if (amountModeKey(event))
            return true;
        return false;
    }

    // Tab types "\t" but moves the focus: the keyboard must be able to leave these fields.
    const bool focusKey = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (isNamed(receiver, kPhoneFields) && !focusKey && !event->text().isEmpty()
        && !mainloop::phoneFieldAccepts(event->text().front()))
        return true;

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (receiver == m_edtCardNumber || receiver == m_edtProjectCode) {
            m_btnLookup->click();
        } else if (isNamed(receiver, kNotesFields)) {
            return false;
        }
        return true;
    }
    return false;
}

void TfrmMain::handleMousePress(QObject *watched)
{
    activity();
    if (watched == m_lblTitle)
        applyGesture(m_gesture.titlePressed(m_screen.transactionFormEmbedded));
    else if (watched == m_lblClock)
        applyGesture(m_gesture.clockPressed(m_screen.transactionFormEmbedded, m_env.clock->localNow().date()));
}

void TfrmMain::applyGesture(mainloop::ServiceGesture::Action action)
{
    switch (action) {
    case mainloop::ServiceGesture::Action::None:
        break;
    case mainloop::ServiceGesture::Action::HideLookupFields:
        setLookupFieldsShown(false);
        break;
    case mainloop::ServiceGesture::Action::ShowLookupFields:
        setLookupFieldsShown(true);
        m_edtCardNumber->setFocus();
        break;
    case mainloop::ServiceGesture::Action::SetCardPrinter:
        // The card printer becomes the system's default printer; the receipt printer stays.
        devices::SetDefaultPrinter(QString::fromUtf16(mainloop::kGestureCardPrinter), m_env.printers, m_env.printCommands);
        break;
    }
}

void TfrmMain::setLookupFieldsShown(bool shown)
{
    m_edtCardNumber->setVisible(shown);
    m_btnLookup->setVisible(shown);
    // The project code field is for developers' workstations only.
    m_edtProjectCode->setVisible(shown && qEnvironmentVariableIsSet("STAMPWISE_DEVELOPMENT"));
    // They sit in the status row, which makes room for them.
    arrangeClient();
}

// ------------------------------------------------------------------ clock and title

void TfrmMain::clockTick()
{
    fitBar();
    // Panels change while the program is idle: the time-out follows them.
    updateTimeoutTimer();
}

int TfrmMain::barButtonsLeft() const
{
    int left = m_bar->width();
    for (const QToolButton *button : m_bar->findChildren<QToolButton *>())
        if (button != m_btnImage && button != m_btnKillCam && button->isVisibleTo(m_bar))
            left = std::min(left, button->x());
    return left;
}

void TfrmMain::fitBar()
{
    if (!m_bar || !m_lblTitle)
        return;
    // The image button sits just left of the bar's own buttons.
    int buttonsLeft = barButtonsLeft();
    if (!m_btnImage->isHidden()) {
        m_btnImage->move(buttonsLeft - m_btnImage->width() - 4, (m_bar->height() - m_btnImage->height()) / 2);
        buttonsLeft = m_btnImage->x();
    }
    const auto *glyph = m_bar->findChild<QLabel *>(QStringLiteral("imgGlyph"));
    int titleLeft = glyph && glyph->isVisibleTo(m_bar) ? glyph->geometry().right() + kBarMargin : kBarMargin;
    // In camera mode the title follows the "Kill camera..." button.
    if (m_btnKillCam && m_btnKillCam->isVisibleTo(m_bar))
        titleLeft = m_btnKillCam->geometry().right() + kBarMargin;

    const QFontMetrics metrics(m_lblClock->font());
    const auto width = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    const int clockLeft = m_bar->width() / 2;
    const mainloop::ClockFit clock =
        mainloop::fitClock(m_env.clock->localNow(), m_settings.LanguageId, clockLeft, buttonsLeft, width);
    m_lblClock->setText(clock.text);
    m_lblClock->setVisible(clock.form != mainloop::ClockFit::Form::Hidden);
    m_lblClock->setGeometry(clockLeft, 0, width(clock.text) + 2, m_bar->height());

    // The title is shortened against the bar's buttons less 20 pixels, whatever the clock shows.
    const QString title = mainloop::fitTitle(m_settings.title, titleLeft, buttonsLeft, width);
    m_lblTitle->setText(title);
    m_lblTitle->setGeometry(titleLeft, 0, width(title) + 2, m_bar->height());
    // Tool tips would take markup as such: the service's title is made plain first.
    m_lblTitle->setToolTip(title == m_settings.title ? QString() : Qt::convertFromPlainText(m_settings.title));
}

// ------------------------------------------------------------------ inactivity time-out

void TfrmMain::updateTimeoutTimer()
{
    const bool runs = mainloop::timeoutTimerRuns({
        .timeoutOn = m_settings.timeout,
        .posReceiverOn = m_screen.posReceiverOn,
        .customerOrGiftCardPanelShown = m_screen.customerPanelShown || m_screen.giftCardPanelShown,
        .cardHasCustomer = m_screen.cardHasCustomer,
    });
    if (runs && !m_tmrTimeout->isActive())
        m_tmrTimeout->start();
    else if (!runs && m_tmrTimeout->isActive())
        m_tmrTimeout->stop();
}

void TfrmMain::timeoutTick()
{
    // Waiting for the service is no inactivity: the count starts again once the call is over.
    if (framework::serviceCallInProgress()) {
        m_inactivity.activity();
        return;
    }
    const bool counts = mainloop::timeoutTickCounts({
        .vehicleProductScreenOpen = m_screen.vehicleProductScreenOpen,
        .barcodeMode = m_settings.barcodeMode(),
        .newCustomerBeingTyped = m_screen.newCustomerBeingTyped,
    });
    if (!counts)
        return;
    const mainloop::Countdown countdown = m_inactivity.countdown();
    if (!countdown.expired) {
        m_lblTimeout->setText(countdown.label);
        m_lblTimeout->setVisible(!countdown.label.isEmpty());
        m_lblTimeout->raise();
        return;
    }
    m_tmrTimeout->stop();
    m_lblTimeout->clear();
    m_lblTimeout->hide();
    if (m_settings.localhook.value_or(false))
        Reset();
    else
        Cancel();
    startSlideDown();
}

} // namespace terminal
