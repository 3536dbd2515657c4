// The main window: construction, geometry and the reset of the main screen.
#include "TfrmMain.h"

#include "Branding.h"
#include "OnScreenKeyboard.h"

#include <CardPrintingControl.h>
#include <CustomerSearch.h>
#include <CustomerPanel.h>
#include <GiftCardPanel.h>
#include <LanguageTexts.h>
#include <MainLoopRules.h>
#include <PhotoPanelControl.h>
#include <ProcessTerminator.h>
#include <SpecialPanel.h>
#include <TfrmThermalPrinter.h>
#include <TfrmTransact.h>
#include <VehiclePanel.h>

#include <fade/TPFade.h>
#include <frame/TPWindowBar.h>
#include <JournalNotices.h>
#include <calls/ServiceCallWait.h>
#include <sounds/Sounds.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace terminal {
namespace {

// Navy is used for ordinary status text and the time-out icon; red is used for refusals and the
// time-out countdown.
constexpr QColor kNavy{0, 0, 128};
constexpr QColor kRed{255, 0, 0};
// resizeEvent uses this to push the client area down, and placeLogo uses it to turn work-area
// pixels into client-area pixels.
constexpr int kBarHeight = framework::TPWindowBar::kFixedHeight;
constexpr int kFooterHeight = 48;
constexpr int kMargin = 20;

// Timer intervals in milliseconds.
constexpr int kStartInterval = 1;
// Single-shot; its timeout runs startupStage2.
constexpr int kBlendInterval = 500;
constexpr int kClockInterval = 1000;
constexpr int kSlideUpInterval = 5;
constexpr int kSlideDownInterval = 10;
constexpr int kTimeoutInterval = 500;
// Five seconds from a finished booking to the reset and the slide-down.
constexpr int kFinishedBookingInterval = 5000;
constexpr int kRestoreInterval = 100;

// The status row above the footer: the status line at the left, the reset and cancel buttons at
// the right.
constexpr int kStatusRowHeight = 48;
// Gap between the status row and the footer, between the reset and cancel buttons, and between the
// lookup button and the status line.
constexpr int kStatusRowGap = 12;

// showLoading picks this by LanguageId when it is given no text.
constexpr LanguageTexts kLoadingText{{u"Bezig met laden...", u"Loading..."}};

// NoFocus keeps a click on a footer button from taking the keyboard focus from whichever field has
// it.
QToolButton *footerButton(QWidget *parent, const char *name, const QString &symbol, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(symbol);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(40, 36);
    QFont font = button->font();
    font.setPointSize(14);
    button->setFont(font);
    button->setIconSize(QSize(24, 24));
    return button;
}

// An environment with an empty clock gets a system clock here. m_inactivity is bound to
// *m_env.clock in the initializer list, so this keeps it from dereferencing null.
MainWindowEnvironment withClock(MainWindowEnvironment env)
{
    if (!env.clock)
        env.clock = std::make_shared<mainloop::SystemClock>();
    return env;
}

} // namespace

TfrmMain::TfrmMain(MainWindowEnvironment env, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_env(withClock(std::move(env))),
      m_slide(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().height() : 0),
      m_inactivity(*m_env.clock)
{
    // Object names matter in this window: showLoading and Reset find widgets by name.
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf16(kProgramTitle));
    setWindowIcon(QIcon(windowGlyph()));
    m_settings.title = QString::fromUtf16(kProgramTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Order matters: buildFooter parents the footer to m_client, so buildClientArea must run
    // first. The timers only connect here; showEvent starts the first one.
    buildWindowBar();
    buildClientArea();
    buildFooter();
    buildTimers();

    // A direct child of the window, created after the bar and the client area, so it stacks above
    // both.
    m_pnlKeyboard = new OnScreenKeyboard(this);
    m_pnlKeyboard->hide();
    // Hiding from the keyboard's own button also clears m_keyboardChosen, which keyboardChosen()
    // reports.
    connect(m_pnlKeyboard, &OnScreenKeyboard::hideRequested, this, [this] {
        setKeyboardShown(false);
        m_keyboardChosen = false;
    });
    // Keeps the left edge the user dragged it to, so that edge can be restored after the keyboard
    // is parked.
    connect(m_pnlKeyboard, &OnScreenKeyboard::moved, this, [this] { m_keyboardLeft = m_pnlKeyboard->x(); });

    // Card data and the hand lookup go to the card lookup once start-up has created it.
    connect(this, &TfrmMain::cardDataReceived, this, &TfrmMain::handleCardData);
    connect(this, &TfrmMain::handLookupRequested, this, &TfrmMain::handLookup);

    // Key presses and mouse presses anywhere in this window pass here first (activity,
    // shortcuts, the service gesture).
    qApp->installEventFilter(this);

    // Left 0, the screen's width, the work area's height; out of view until start-up.
    m_monitor = QGuiApplication::primaryScreen();
    // workArea uses m_monitor, just set to the primary screen; without any screen it falls back to
    // 800×600.
    const QRect area = workArea();
    m_slide.setWorkAreaHeight(area.height());
    const int screenWidth = m_monitor ? m_monitor->geometry().width() : area.width();
    // The top is the work area's top plus the slide offset. The width is the whole screen's, not
    // only the work area's.
    setGeometry(area.left(), area.top() + m_slide.top(), screenWidth, area.height());
    // e.g. a 1040-pixel-high work area puts the keyboard at x 8, y 1040 - 430 = 610.
    m_pnlKeyboard->move(kKeyboardLeft, area.height() - kKeyboardAboveBottom);
    // Gives the status line its empty, navy starting state.
    clearStatus();
}

TfrmMain::~TfrmMain()
{
    // Removed first, so that events during destruction no longer reach eventFilter.
    qApp->removeEventFilter(this);
    m_inDestructor = true;
    // ProgramEnd also runs from the bar's Exit handler when the user confirms, so this call can be
    // its second.
    ProgramEnd();
    // The transaction form goes first: it watches the focus and calls this window as its host.
    delete m_transact;
    m_transact = nullptr;
}

void TfrmMain::buildWindowBar()
{
    m_bar = new framework::TPWindowBar(this);
    m_bar->setObjectName(QStringLiteral("mainbar"));
    m_bar->setShowBtnMinimize(true);
    m_bar->setShowGlyph(false);
    m_bar->setGlyph(windowGlyph());
    // The bar reads continueClosing back; a refused confirmation leaves the window open and skips
    // ProgramEnd.
    m_bar->setOnExit([this](bool &continueClosing) {
        continueClosing = confirmExit();
        if (continueClosing)
            ProgramEnd();
    });
    buildAboutButton();

    // Title and clock sit on the bar at places of their own, fitted every second.
    m_lblTitle = new QLabel(m_bar);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    m_lblTitle->setFont(titleFont);
    m_lblTitle->installEventFilter(this);

    m_lblClock = new QLabel(m_bar);
    m_lblClock->setObjectName(QStringLiteral("lblClock"));
    m_lblClock->setTextFormat(Qt::PlainText);
    m_lblClock->setFont(titleFont);
    m_lblClock->installEventFilter(this);

    // Starts hidden, and Reset hides it again.
    m_btnImage = new QToolButton(m_bar);
    m_btnImage->setObjectName(QStringLiteral("btnImage"));
    m_btnImage->setIcon(drawnIcon(DrawnIcon::Picture, Qt::white));
    m_btnImage->setToolTip(QStringLiteral("Afbeelding selecteren..."));
    m_btnImage->setAutoRaise(true);
    m_btnImage->setFocusPolicy(Qt::NoFocus);
    m_btnImage->setFixedSize(24, 22);
    m_btnImage->hide();
    connect(m_btnImage, &QToolButton::clicked, this, &TfrmMain::imageButtonClicked);
}

void TfrmMain::buildClientArea()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("pnlClient"));
    m_client->installEventFilter(this);

    m_lblStatus = new QLabel(m_client);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Status texts carry the service's words (names, refusals): shown as they are, never as markup.
    m_lblStatus->setTextFormat(Qt::PlainText);
    m_lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblStatus->setWordWrap(true);
    QFont statusFont = m_lblStatus->font();
    statusFont.setPointSize(14);
    statusFont.setBold(true);
    m_lblStatus->setFont(statusFont);

    buildKeyInput();

    // The hand-lookup fields of the service gesture.
    m_edtCardNumber = new QLineEdit(m_client);
    m_edtCardNumber->setObjectName(QStringLiteral("edtCardNumber"));
    m_edtProjectCode = new QLineEdit(m_client);
    m_edtProjectCode->setObjectName(QStringLiteral("edtProjectCode"));
    // The project-code field takes at most six characters.
    m_edtProjectCode->setMaxLength(6);
    m_btnLookup = new QPushButton(QStringLiteral("Lookup"), m_client);
    m_btnLookup->setObjectName(QStringLiteral("btnLookup"));
    // Both fields are trimmed before the signal is sent; the constructor connects that signal to
    // handLookup.
    connect(m_btnLookup, &QPushButton::clicked, this, [this] {
        Q_EMIT handLookupRequested(m_edtCardNumber->text().trimmed(), m_edtProjectCode->text().trimmed());
    });
    // Hidden at first; arrangeClient checks their visibility to decide where the status line
    // starts.
    setLookupFieldsShown(false);

    m_imgLogo = new framework::TPFade(m_client);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setStartColor(Qt::white);
    m_imgLogo->hide();

    m_pnlLoading = new QFrame(m_client);
    m_pnlLoading->setObjectName(QStringLiteral("pnlLoading"));
    // The cast is needed because m_pnlLoading is declared as QWidget * although it is built as a
    // QFrame.
    static_cast<QFrame *>(m_pnlLoading)->setFrameShape(QFrame::Box);
    m_pnlLoading->setAutoFillBackground(true);
    auto *loadingLayout = new QVBoxLayout(m_pnlLoading);
    // showLoading finds this label by the object name lblLoading; under another name its text
    // would never change from "...".
    auto *lblLoading = new QLabel(QStringLiteral("..."), m_pnlLoading);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    lblLoading->setTextFormat(Qt::PlainText);
    lblLoading->setAlignment(Qt::AlignCenter);
    QFont loadingFont = lblLoading->font();
    loadingFont.setPointSize(20);
    loadingFont.setBold(true);
    lblLoading->setFont(loadingFont);
    loadingLayout->addWidget(lblLoading);
    m_pnlLoading->hide();

    m_btnCancel = new QPushButton(QStringLiteral("\u2715"), m_client);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setFocusPolicy(Qt::NoFocus);
    m_btnCancel->hide();
    // The cancel button runs Cancel directly: signal, reset, focus and slide-down.
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmMain::Cancel);

    m_btnReset = new QPushButton(QStringLiteral("\u21BA"), m_client);
    m_btnReset->setObjectName(QStringLiteral("btnReset"));
    m_btnReset->setFocusPolicy(Qt::NoFocus);
    m_btnReset->hide();
    connect(m_btnReset, &QPushButton::clicked, this, &TfrmMain::resetButtonClicked);
    // The cancel and reset buttons share one 18-point font.
    for (QPushButton *button : {m_btnCancel, m_btnReset}) {
        QFont font = button->font();
        font.setPointSize(18);
        button->setFont(font);
    }

    m_lblTimeout = new QLabel(m_client);
    m_lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
    m_lblTimeout->setTextFormat(Qt::PlainText);
    m_lblTimeout->setAlignment(Qt::AlignCenter);
    QFont timeoutFont = m_lblTimeout->font();
    timeoutFont.setPointSize(36);
    timeoutFont.setBold(true);
    m_lblTimeout->setFont(timeoutFont);
    QPalette timeoutPalette = m_lblTimeout->palette();
    timeoutPalette.setColor(QPalette::WindowText, kRed);
    m_lblTimeout->setPalette(timeoutPalette);
    // Hidden until the time-out shows a countdown; Reset clears and hides it again.
    m_lblTimeout->hide();
}

void TfrmMain::buildFooter()
{
    // A child of the client area, so it moves with it below the bar; arrangeClient pins it to the
    // bottom kFooterHeight pixels.
    m_footer = new QWidget(m_client);
    m_footer->setObjectName(QStringLiteral("pnlFooter"));
    auto *layout = new QHBoxLayout(m_footer);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    m_btnTimeout = footerButton(m_footer, "btnTimeout", QString(), QStringLiteral("Time out"));
    m_btnTimeout->setIcon(drawnIcon(DrawnIcon::Clock, kNavy));
    m_btnSound = footerButton(m_footer, "btnSound", QString(), QString());
    m_btnMonitor = footerButton(m_footer, "btnMonitor", QStringLiteral("\u2750"), QString());
    m_btnKeyboard = footerButton(m_footer, "btnKeyboard", QStringLiteral("\u2328"), QString());
    m_btnKeyboard->hide();
    // Switches between barcode and chip-card input where the project allows it.
    m_btnSwitchCardType = footerButton(m_footer, "btnSwitchCardType", QStringLiteral("\u21C4"), QString());
    m_btnSwitchCardType->hide();
    connect(m_btnSwitchCardType, &QToolButton::clicked, this, &TfrmMain::switchCardType);
    // The five tool buttons line up from the left, and the stretch pushes the project brand image
    // to the right edge.
    for (QToolButton *button : {m_btnTimeout, m_btnSound, m_btnMonitor, m_btnKeyboard, m_btnSwitchCardType})
        layout->addWidget(button);
    layout->addStretch(1);
    // The brand image of the project's partner programme, at the right.
    m_imgProjectBrand = new framework::TPFade(m_footer);
    m_imgProjectBrand->setObjectName(QStringLiteral("imgProjectBrand"));
    m_imgProjectBrand->setPicture(brandPicture(QStringLiteral("Brightsave")));
    // Fixed at its size hint, so the layout neither stretches nor squeezes the picture.
    m_imgProjectBrand->setFixedSize(m_imgProjectBrand->sizeHint());
    m_imgProjectBrand->hide();
    layout->addWidget(m_imgProjectBrand);
    connect(m_btnTimeout, &QToolButton::clicked, this, &TfrmMain::timeoutButtonClicked);
    connect(m_btnSound, &QToolButton::clicked, this, &TfrmMain::soundButtonClicked);
    connect(m_btnMonitor, &QToolButton::clicked, this, &TfrmMain::monitorButtonClicked);
    connect(m_btnKeyboard, &QToolButton::clicked, this, &TfrmMain::keyboardButtonClicked);

    // Brand images are placed by hand in the middle of the footer; the programme image
    // (imgLinden) opens the customer search where the project offers it.
    m_imgLinden = new framework::TPFade(m_footer);
    m_imgLinden->setObjectName(QStringLiteral("imgLinden"));
    m_imgLinden->setPicture(brandPicture(QString::fromUtf16(kProgramTitle)));
    m_imgLinden->hide();
    m_imgBrand2 = new framework::TPFade(m_footer);
    m_imgBrand2->setObjectName(QStringLiteral("imgBrand2"));
    m_imgBrand2->setPicture(brandPicture(QString::fromUtf16(kProgramTitle)));
    m_imgBrand2->hide();

    // The organisation's available points, centred in the footer (65-series level projects).
    m_lblAvailablePoints = new QLabel(m_footer);
    m_lblAvailablePoints->setObjectName(QStringLiteral("lblAvailablePoints"));
    m_lblAvailablePoints->setTextFormat(Qt::PlainText);
    m_lblAvailablePoints->setAlignment(Qt::AlignCenter);
    QFont pointsFont = m_lblAvailablePoints->font();
    pointsFont.setBold(true);
    m_lblAvailablePoints->setFont(pointsFont);
    m_lblAvailablePoints->hide();
}

QTimer *TfrmMain::makeTimer(const char *name, int interval, bool singleShot)
{
    // Parented to the window, so they are deleted with it; none starts here.
    auto *timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

void TfrmMain::buildTimers()
{
    // Fires once, 1 ms after showEvent starts it, so stage 1 runs from the event loop once the
    // first show has been handled.
    m_tmrStart = makeTimer("tmrStart", kStartInterval, true);
    m_tmrBlend = makeTimer("tmrBlend", kBlendInterval, true);
    m_tmrClock = makeTimer("tmrClock", kClockInterval, false);
    m_tmrSlideUp = makeTimer("tmrSlideUp", kSlideUpInterval, false);
    m_tmrSlideDown = makeTimer("tmrSlideDown", kSlideDownInterval, false);
    // Repeats every 500 ms while running; updateTimeoutTimer starts and stops it.
    m_tmrTimeout = makeTimer("tmrTimeout", kTimeoutInterval, false);
    // startFinishedBookingTimer restarts this single-shot timer, so a second booking within the
    // five seconds pushes the slide-down back.
    m_tmrTimeoutSlideDown = makeTimer("tmrTimeoutSlideDown", kFinishedBookingInterval, true);
    m_tmrRestore = makeTimer("tmrRestore", kRestoreInterval, true);

    connect(m_tmrStart, &QTimer::timeout, this, &TfrmMain::startupStage1);
    connect(m_tmrBlend, &QTimer::timeout, this, &TfrmMain::startupStage2);
    connect(m_tmrClock, &QTimer::timeout, this, &TfrmMain::clockTick);
    connect(m_tmrSlideUp, &QTimer::timeout, this, &TfrmMain::slideUpTick);
    connect(m_tmrSlideDown, &QTimer::timeout, this, &TfrmMain::slideDownTick);
    connect(m_tmrTimeout, &QTimer::timeout, this, &TfrmMain::timeoutTick);
    connect(m_tmrTimeoutSlideDown, &QTimer::timeout, this, [this] {
        framework::afterServiceCall(this, [this] {
            Reset();
            startSlideDown();
        });
    });
    connect(m_tmrRestore, &QTimer::timeout, this, &TfrmMain::restoreTimerFired);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Start-up runs only on the first show; later shows, after a minimise say, do not start it
    // again.
    if (m_started)
        return;
    m_started = true;
    m_tmrStart->start();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar keeps its place when hidden, so that the client area does not jump.
    m_bar->setGeometry(0, 0, width(), kBarHeight);
    // The client area takes all the height below the bar's fixed height.
    m_client->setGeometry(0, kBarHeight, width(), height() - kBarHeight);
    fitBar();
}

void TfrmMain::arrangeClient()
{
    if (!m_footer)
        return; // still being built
    // Everything below is placed in client-area coordinates.
    const int w = m_client->width();
    const int h = m_client->height();

    m_footer->setGeometry(0, h - kFooterHeight, w, kFooterHeight);
    // The available points in the middle of the footer; the brand images beside them then.
    const int pointsWidth = m_lblAvailablePoints->isVisibleTo(m_footer)
        ? m_lblAvailablePoints->sizeHint().width() + 16
        : 0;
    // Centred: e.g. w 1280 and a 200-pixel hint give a width of 216 at x (1280 - 216) / 2 = 532.
    m_lblAvailablePoints->setGeometry((w - pointsWidth) / 2, 0, pointsWidth, kFooterHeight);
    for (framework::TPFade *brand : {m_imgLinden, m_imgBrand2}) {
        const QSize size = brand->sizeHint();
        // With points shown, both brand images start 16 pixels right of the points label: (1280 +
        // 216) / 2 + 16 = 764. Without points, each is centred on its own width.
        const int left = pointsWidth > 0 ? (w + pointsWidth) / 2 + 16 : (w - size.width()) / 2;
        brand->setGeometry(left, (kFooterHeight - size.height()) / 2, size.width(), size.height());
    }
    // Both moves depend on m_imgBrand2 being visible. Both images were placed at the same left, so
    // they are pushed apart by half their width plus 8 pixels each.
    if (m_imgBrand2->isVisible())
        m_imgLinden->move(m_imgLinden->x() - m_imgLinden->width() / 2 - 8, m_imgLinden->y());
    if (m_imgBrand2->isVisible())
        m_imgBrand2->move(m_imgBrand2->x() + m_imgBrand2->width() / 2 + 8, m_imgBrand2->y());

    // The status row just above the footer: hand-lookup fields (when shown) and the status line
    // at the left, the reset and cancel buttons at the right.
    const QSize button(140, kStatusRowHeight);
    // e.g. h 900: 900 - 48 - 48 - 12 = 792.
    const int rowTop = h - kFooterHeight - kStatusRowHeight - kStatusRowGap;
    m_btnCancel->setGeometry(w - kMargin - button.width(), rowTop, button.width(), button.height());
    m_btnReset->setGeometry(m_btnCancel->x() - button.width() - kStatusRowGap, rowTop, button.width(),
                            button.height());
    // The fields are 28 pixels high, centred in the 48-pixel row, 10 pixels below its top.
    const int fieldTop = rowTop + (kStatusRowHeight - 28) / 2;
    m_edtCardNumber->setGeometry(kMargin, fieldTop, 160, 28);
    int statusLeft = kMargin;
    // Without the project-code field, the lookup button takes that field's place at margin + 170.
    if (m_edtProjectCode->isVisibleTo(m_client)) {
        m_edtProjectCode->setGeometry(kMargin + 170, fieldTop, 80, 28);
        m_btnLookup->setGeometry(kMargin + 260, fieldTop, 100, 28);
    } else {
        m_btnLookup->setGeometry(kMargin + 170, fieldTop, 100, 28);
    }
    if (m_btnLookup->isVisibleTo(m_client))
        statusLeft = m_btnLookup->geometry().right() + 1 + kStatusRowGap;
    // The status line's width runs up to the reset button less the gap, whether or not that button
    // is visible.
    m_lblStatus->setGeometry(statusLeft, rowTop, m_btnReset->x() - kStatusRowGap - statusLeft, kStatusRowHeight);

    // The countdown sits at the right margin, 80 pixels above the cancel button's top.
    m_lblTimeout->setGeometry(w - kMargin - 120, m_btnCancel->y() - 80, 120, 64);
    m_pnlLoading->setGeometry((w - 320) / 2, (h - 90) / 2, 320, 90);
    placeLogo();
    placeCardPanels();
    placeCustomerButtons();
}

void TfrmMain::placeLogo()
{
    // Centred; its top at half of (work-area height - logo height - 72), in window pixels.
    const QSize size = m_imgLogo->sizeHint();
    // The work-area height is in screen pixels, so the bar height is taken off for client
    // coordinates. e.g. a 1040-pixel area and a 200-pixel logo give (1040 - 200 - 72) / 2 = 384,
    // minus kBarHeight, never below 0.
    const int top = (m_slide.workAreaHeight() - size.height() - kLogoAboveCentre) / 2 - kBarHeight;
    m_imgLogo->setGeometry((m_client->width() - size.width()) / 2, std::max(0, top), size.width(), size.height());
}

QRect TfrmMain::workArea() const
{
    // The chosen monitor first, then the primary screen, then 800×600 when no screen exists.
    if (m_monitor)
        return m_monitor->availableGeometry();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return QRect(0, 0, 800, 600);
}

void TfrmMain::endProgram(int exitCode)
{
    // The environment's endProgram replaces the default, which asks the event loop to exit with
    // the code.
    if (m_env.endProgram)
        m_env.endProgram(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

QString TfrmMain::currencyText() const
{
    if (!m_settings.CurrencySign.isEmpty())
        return m_settings.CurrencySign + QLatin1Char(' ');
    switch (m_settings.LanguageId) {
    case 0: case 1: case 4: case 5: case 6:
        return QStringLiteral("\u20AC ");
    default:
        return QString();
    }
}

// ------------------------------------------------------------------ status line and loading

void TfrmMain::setStatus(const QString &text, StatusColour colour)
{
    m_statusColour = colour;
    // Every status change passes through here, so the text, its palette colour and m_statusColour
    // stay in step.
    m_lblStatus->setText(text);
    QPalette pal = m_lblStatus->palette();
    pal.setColor(QPalette::WindowText, colour == StatusColour::Red ? kRed : kNavy);
    m_lblStatus->setPalette(pal);
}

void TfrmMain::showRefusal(const QString &text)
{
    setStatus(text, StatusColour::Red);
    framework::sounds::play(QStringLiteral("dialog"));
}

void TfrmMain::showSuccess(const QString &text)
{
    setStatus(text, StatusColour::Navy);
}

void TfrmMain::clearStatus()
{
    setStatus(QString(), StatusColour::Navy);
}

void TfrmMain::showLoading(const QString &text)
{
    // The label is found by name each time; if it is missing, the panel still shows with its old
    // text.
    if (auto *loading = m_pnlLoading->findChild<QLabel *>(QStringLiteral("lblLoading")))
        loading->setText(text.isEmpty() ? kLoadingText.pick(m_settings.LanguageId) : text);
    m_pnlLoading->show();
    m_pnlLoading->raise();
    // repaint paints at once instead of waiting for the event loop, so the panel is on screen
    // before the caller's next step runs.
    m_pnlLoading->repaint();
}

void TfrmMain::hideLoading()
{
    m_pnlLoading->hide();
}

// ------------------------------------------------------------------ reset, cancel

void TfrmMain::Reset()
{
    // The one reset of the main screen. Panels of later features add their clearing here:
    // product scan, warning.
    showDisplayWelcome();
    const mainloop::MainLoopRule &rule = mainloop::mainLoopRule(m_settings.ProjectCode);
    // Reset moves the focus back to card input only in barcode mode.
    if (m_settings.barcodeMode())
        focusCardInput();
    // Only projects whose main-loop rule asks for it get navy text in these two fields, which are
    // found by name; a missing field is skipped.
    if (rule.navyBirthAndMobile)
        for (const char *name : {"edtDateBirth", "edtMobile"})
            if (auto *field = findChild<QWidget *>(QString::fromLatin1(name))) {
                QPalette pal = field->palette();
                pal.setColor(QPalette::Text, kNavy);
                field->setPalette(pal);
            }
    m_inactivity.activity();
    m_lblTimeout->clear();
    m_lblTimeout->hide();
    m_btnReset->hide();
    setKeyboardShown(false);
    m_btnKeyboard->setEnabled(false);
    fadeOutLogo();
    m_btnImage->hide();
    // With a positive CONTRIBUTION setting, the status line keeps its text through the reset.
    if (m_settings.CONTRIBUTION <= 0)
        clearStatus();
    hideLoading();
    // The card record, the customer, gift-card, special and vehicle panels with their buttons
    // and fields, and what the last card asked of the transaction form.
    if (m_flow) {
        m_flow->reset();
    } else {
        for (QWidget *panel : std::initializer_list<QWidget *>{m_pnlCustomer, m_pnlGiftCard, m_pnlSpecial, m_pnlVehicle})
            if (panel)
                panel->hide();
    }
    m_screen.customerPanelShown = false;
    m_screen.giftCardPanelShown = false;
    m_screen.cardHasCustomer = false;
    m_screen.newCustomerBeingTyped = false;
    m_screen.saveEnabled = false; // the save button hides with the panel
    // Amount mode, the transaction form, the card header and the receipt button.
    resetTransactionForm();
    resetPartners();
    // Clears what the last lookup asked of the transaction form; the accessors report these values
    // until the next lookup.
    m_requestedForm = FormMode::None;
    m_transactionFormStatus.clear();
    m_transactionHeader.reset();
    m_requestedPhoto.clear();
    resetPhoto();
    fitBar();
}

void TfrmMain::Cancel()
{
    // Emitted before anything is cleared, so receivers still see the card's screen state.
    Q_EMIT cancelled();
    m_screen.cardInUse = false;
    Reset();
    // Reset cleared this before its later steps ran; this clears it once more after all of them.
    m_screen.saveEnabled = false;
    // Cancel focuses card input in every mode, whereas Reset does so only in barcode mode.
    focusCardInput();
    startSlideDown();
}

void TfrmMain::CardRemoved()
{
    m_screen.cardInUse = false;
    Reset();
    m_screen.saveEnabled = false;
    // Unlike Reset, which keeps the status while CONTRIBUTION is positive, removing the card
    // always clears it.
    clearStatus();
    startSlideDown();
}

void TfrmMain::startFinishedBookingTimer()
{
    m_tmrTimeoutSlideDown->start(kFinishedBookingInterval);
}

mainloop::ProgramErrorHandler TfrmMain::programErrorHandler() const
{
    mainloop::ProgramErrorHandler handler;
    // The handler can outlive the window. Once the window is gone, projectCode gives an empty
    // string and cameraReaderInUse gives false.
    QPointer<const TfrmMain> self(this);
    // While the log-in dialog is open its errors are reported under the project text "SW".
    handler.projectCode = [self] {
        if (!self)
            return std::string();
        return self->m_screen.loginDialogOpen ? std::string("SW") : self->m_settings.ProjectCode;
    };
    handler.cameraReaderInUse = [self] { return self && self->m_screen.cameraReaderInUse; };
    // Captures nothing of the window, so it still works after the window is destroyed.
    handler.stopCameraReader = [] {
        mainloop::endOwnProcesses(QString::fromUtf16(mainloop::kCameraReaderProgram));
    };
    return handler;
}

} // namespace terminal
