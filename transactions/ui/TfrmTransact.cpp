/*
 * Runs the amount panel of a card booking, with widgets built in code at fixed pixel positions.
 * Keypad buttons and keyboard keys feed an entry object (m_entry) that holds the typed text, its
 * mode (cents or whole number) and comma state, and showEntry copies that text into the read-only
 * amount field. A price barcode can also supply the amount, read key by key until a pause. Ok runs
 * ConfirmAmount, which checks the amount and shows the commit button. Commit runs CommitBooking,
 * then Book, which hands a snapshot of the panel state to transactions::Book with this panel as
 * its screen, and the booking reports back through setBusy, setCommit, showBooked and
 * finishBooking. ResetForCard sets up the per-card state before entry starts, and m_busy makes
 * most resets and keys do nothing while a booking runs.
 */
#include "TfrmTransact.h"

#include "TfrmKeyPad.h"

#include <BookingMessages.h>
#include <GiftDialogs.h>
#include <EntryTexts.h>
#include <MainLoopRules.h>
#include <TerminalSettings.h>

#include <calls/ServiceCallWait.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmDialog.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <CardTypes.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <utility>

namespace transactions {
namespace {

// Geometry of the panel (pixels).
constexpr int kPanelWidth = 340;
constexpr int kMargin = 10;
// 340 - 2 * 10 = 320 pixels for every full-width row inside the margins.
constexpr int kInnerWidth = kPanelWidth - 2 * kMargin;
constexpr int kKeyWidth = 99;
// Used for the zero key when the comma key is hidden. The zero key then spans 0..150, reaching
// into the empty comma slot that starts at 103.
constexpr int kWideZeroWidth = 150;
constexpr int kKeyHeight = 48;
constexpr int kKeyGap = 4;
constexpr int kCalcTop = 80;
constexpr int kCalcHeight = 300;
// Height the calculator panel shrinks to under the ProfX layout, where the panel is also hidden.
constexpr int kProfXCalcHeight = 51;
// The note row and the commit button are placed from this value. The note label sits 22 pixels
// above it, at 361, and its box frame is 2 pixels larger on each side.
constexpr int kNoteTop = 383;
constexpr int kNoteHeight = 24;
constexpr int kCommitHeight = 36;
// Used by placeCommit for the BelowNote placement: 383 + 24 + 7 = 414.
constexpr int kCommitBelowNote = 7;
// Used by placeCommit when a label sits above the commit button. With the note label shown the
// button goes to 383 + 40 = 423, and below the bonus button it goes to 365 + 40 = 405.
constexpr int kCommitBelowLabel = 40;
constexpr int kPelicanTop = 365;
constexpr int kProfXCommitTop = 134;
constexpr int kStatusTop = 448;
// Just fits the three result rows: the last starts at 98 and is 28 high, ending at 126.
constexpr int kResultDefaultHeight = 127;

// Background of the amount field while it has the focus, set by edtInputFocus. It turns white
// again when the focus leaves.
const QColor kEntryFocused{254, 255, 225};
const QColor kNavy{0, 0, 128};

using protocol::kCompanyCard;

// Qt numbers Key_0..Key_9 consecutively, so subtracting Key_0 gives the digit: Key_7 gives 7.
// Keypad digits carry the same key codes and are accepted too.
std::optional<int> digitOfKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    return std::nullopt;
}

bool isCommaKey(const QKeyEvent *event)
{
    // Both the comma and the period key count as the decimal key.
    return event->key() == Qt::Key_Comma || event->key() == Qt::Key_Period;
}

bool isEnterKey(const QKeyEvent *event)
{
    // Return is the main keyboard key and Enter the numeric keypad one; both confirm or commit.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QPushButton *makeButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // The keys never take the focus. Clicking one leaves it on the amount field or the note, and
    // the key handling in FormKeyDown depends on which widget has it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *makeLabel(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    // Names and messages come from the service: shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit *makeField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    // Read-only, so these fields are only ever filled from code: the amount field only through
    // showEntry.
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    return field;
}

void setBackground(QLineEdit *field, const QColor &colour)
{
    QPalette palette = field->palette();
    // The Base role is the background of a line edit.
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// Fallback used by btnUpgradeClick when the environment supplies no askPaidAmount. It returns
// nullopt for anything but Ok, otherwise the keypad's text as typed.
std::optional<QString> defaultPaidAmount(QWidget *parent, const terminal::TerminalSettings &s, bool pointsInput)
{
    TfrmKeyPad keyPad(s.ProjectCode, pointsInput, s.LanguageId, parent);
    if (keyPad.exec() != framework::mrOk)
        return std::nullopt;
    return keyPad.text();
}

} // namespace

TfrmTransact::TfrmTransact(TransactEnvironment env, QWidget *parent)
    : QWidget(parent), m_env(std::move(env)), m_host(m_env.host), m_dialogs(m_env.dialogs)
{
    // Without injected dialogs, a default set is built from two callbacks. The first builds the
    // gift card context at call time from the current language, settings and amount text, so it
    // reflects the panel as it is then. The second forwards a chosen gift card to the host.
    if (!m_dialogs)
        m_dialogs = std::make_shared<dialogs::SpecialBookingDialogs>(
            [this] {
                return dialogs::GiftDialogContext{language(), m_env.giftCardKinds, settings().companies,
                                                  m_edtInput->text()};
            },
            [this](const dialogs::GiftCardShown &shown) {
                m_host->showGiftCardChoice(shown.kind, shown.company, shown.note);
            });
    setObjectName(QStringLiteral("frmTransact"));
    // The extra 5 pixels make room for pnlFTP, which starts at top 5.
    resize(kPanelWidth, kPanelHeight + 5);
    buildControls();
    // The filter covers this widget and every child created by buildControls, so eventFilter sees
    // every key press. It does not cover children added later.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    installEventFilter(this);
    // Tells the host it is in amount mode exactly while the focused widget lies inside pnlFTP. The
    // connection is kept so the destructor can cut it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        m_host->setAmountMode(now && m_pnlFTP->isAncestorOf(now));
    });
    m_lblStatus->clear();
    // A new panel starts in the add direction.
    setEntryMode(modeFor(true));
    ApplyCaptions();
}

TfrmTransact::~TfrmTransact()
{
    // Children go before the QObject part disconnects: stop watching the focus first.
    disconnect(m_focusWatch);
}

void TfrmTransact::buildControls()
{
    // pnlTransact at top 5: the whole panel.
    m_pnlFTP = new QWidget(this);
    m_pnlFTP->setObjectName(QStringLiteral("pnlFTP"));
    // All positions below are relative to this panel, except the status label and the result,
    // which are placed on the panel's parent widget.
    m_pnlFTP->setGeometry(0, 5, kPanelWidth, kPanelHeight);

    // These Dutch captions are defaults; ApplyCaptions and the direction handlers replace most of
    // them by language.
    m_lblHeader = makeLabel(QStringLiteral("lblHeader"), QStringLiteral("Saldo"), m_pnlFTP);
    m_lblHeader->setGeometry(kMargin, 0, kInnerWidth, 22);

    m_pnlMethod = new QWidget(m_pnlFTP);
    m_pnlMethod->setObjectName(QStringLiteral("pnlMethod"));
    m_pnlMethod->setGeometry(kMargin, 24, kInnerWidth, 50);
    m_btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("+"), m_pnlMethod);
    // Add and subtract are checkable but not grouped. btnAddClick, btnSubtractClick, ResetEntry
    // and bookPreset set both states themselves to keep them exclusive.
    m_btnAdd->setCheckable(true);
    m_btnAdd->setChecked(true);
    m_btnAdd->setGeometry(0, 0, 60, 50);
    m_btnSubtract = makeButton(QStringLiteral("btnSubtract"), QStringLiteral("-"), m_pnlMethod);
    m_btnSubtract->setCheckable(true);
    m_btnSubtract->setGeometry(66, 0, 60, 50);
    m_lblMethod = makeLabel(QStringLiteral("lblMethod"), QStringLiteral("Bijboeken"), m_pnlMethod);
    m_lblMethod->setGeometry(134, 0, kInnerWidth - 134, 50);

    m_pnlCalc = new QWidget(m_pnlFTP);
    m_pnlCalc->setObjectName(QStringLiteral("pnlCalc"));
    m_pnlCalc->setGeometry(kMargin, kCalcTop, kInnerWidth, kCalcHeight);
    m_lblPayBack = makeLabel(QStringLiteral("lblPayBack"), QStringLiteral("Bedrag"), m_pnlCalc);
    m_lblPayBack->setGeometry(0, 0, 95, 34);
    m_edtInput = makeField(QStringLiteral("edtInput"), m_pnlCalc);
    m_edtInput->setGeometry(100, 0, kInnerWidth - 100, 34);
    QFont inputFont = m_edtInput->font();
    inputFont.setPointSize(20);
    inputFont.setBold(true);
    m_edtInput->setFont(inputFont);
    QPalette inputPalette = m_edtInput->palette();
    inputPalette.setColor(QPalette::Text, kNavy);
    m_edtInput->setPalette(inputPalette);
    m_edtInput->setFocusPolicy(Qt::StrongFocus);

    // Columns at 0, 103 and 206; rows at 40, 92, 144, 196 and 248, each a 48-pixel key plus a
    // 4-pixel gap. The last row ends at 296, inside the 300-pixel panel.
    const int columns[3] = {0, kKeyWidth + kKeyGap, 2 * (kKeyWidth + kKeyGap)};
    const int rows[5] = {40, 40 + (kKeyHeight + kKeyGap), 40 + 2 * (kKeyHeight + kKeyGap),
                         40 + 3 * (kKeyHeight + kKeyGap), 40 + 4 * (kKeyHeight + kKeyGap)};
    for (int digit = 0; digit <= 9; ++digit) {
        QPushButton *button = makeButton(QStringLiteral("btn%1").arg(digit), QString::number(digit), m_pnlCalc);
        button->setProperty("tag", digit);
        // The digit is captured by value, so each button reports its own digit.
        connect(button, &QPushButton::clicked, this, [this, digit] { btnNbrsClick(digit); });
        // Calculator layout: 7 8 9 on the top row, 1 2 3 on the third. Digit 1 gives column 0 and
        // row 2 (top 144); digit 7 gives column 0 and row 0 (top 40). Zero is placed separately
        // below the digits.
        if (digit > 0)
            button->setGeometry(columns[(digit - 1) % 3], rows[2 - (digit - 1) / 3], kKeyWidth, kKeyHeight);
        m_btnDigits[digit] = button;
    }
    m_btnDigits[0]->setGeometry(columns[0], rows[3], kKeyWidth, kKeyHeight);
    m_BtnComma = makeButton(QStringLiteral("BtnComma"), QStringLiteral(","), m_pnlCalc);
    m_BtnComma->setGeometry(columns[1], rows[3], kKeyWidth, kKeyHeight);
    m_btnClear = makeButton(QStringLiteral("btnClear"), QStringLiteral("Clear"), m_pnlCalc);
    m_btnClear->setGeometry(columns[2], rows[3], kKeyWidth, kKeyHeight);
    m_btnOk = makeButton(QStringLiteral("btnOk"), QStringLiteral("Ok"), m_pnlCalc);
    // Ok spans the full key width from 0 to 206 + 99 = 305.
    m_btnOk->setGeometry(0, rows[4], columns[2] + kKeyWidth, kKeyHeight);

    m_lblNote = makeLabel(QStringLiteral("lblNote"), QStringLiteral("Referentie"), m_pnlFTP);
    m_lblNote->setGeometry(kMargin, kNoteTop - 22, kInnerWidth, 20);
    m_ShapeNote = new QFrame(m_pnlFTP);
    m_ShapeNote->setObjectName(QStringLiteral("ShapeNote"));
    m_ShapeNote->setFrameShape(QFrame::Box);
    m_ShapeNote->setGeometry(kMargin - 2, kNoteTop - 2, kInnerWidth + 4, kNoteHeight + 4);
    m_edtNote = new QLineEdit(m_pnlFTP);
    m_edtNote->setObjectName(QStringLiteral("edtNote"));
    m_edtNote->setMaxLength(32);
    m_edtNote->setGeometry(kMargin, kNoteTop, kInnerWidth, kNoteHeight);

    m_BtnCommit = makeButton(QStringLiteral("BtnCommit"), QStringLiteral("Transactie doorvoeren?"), m_pnlFTP);
    // This is only a starting place; placeCommit moves the button each time an amount is
    // confirmed.
    m_BtnCommit->setGeometry(kMargin, kNoteTop, kInnerWidth, kCommitHeight);
    m_btnPelicanBonus = makeButton(QStringLiteral("btnPelicanBonus"),
                                   QString::fromUtf16(entrytexts::kPelicanBonusCaption), m_pnlFTP);
    // Sits above the note row, so the commit button can go below it at 405.
    m_btnPelicanBonus->setGeometry(kMargin, kPelicanTop, kInnerWidth, 32);
    m_btnConvertGiftCard = makeButton(QStringLiteral("btnConvertGiftCard"), QString(), m_pnlFTP);
    // In the commit button's row: the button goes as soon as a key is typed or Ok is pressed.
    m_btnConvertGiftCard->setGeometry(kMargin, kNoteTop, kInnerWidth, 30);
    m_btnUpgrade = makeButton(QStringLiteral("btnUpgrade"), QString::fromUtf16(entrytexts::kUpgradeCaption), m_pnlFTP);
    m_btnUpgrade->setGeometry(kMargin, kNoteTop + 40, kInnerWidth, 30);

    m_edtBarcode = new QLineEdit(m_pnlFTP);
    m_edtBarcode->setObjectName(QStringLiteral("edtBarcode"));
    // Lies over the top of the calculator area and is shown only while a price barcode is being
    // read.
    m_edtBarcode->setGeometry(kMargin, kCalcTop, 200, 24);

    // The status label and the result stay outside pnlFTP, so that they read clearly while the
    // panel is disabled after a booking.
    m_lblStatus = makeLabel(QStringLiteral("lblStatus"), QString(), this);
    m_lblStatus->setGeometry(kMargin, kStatusTop, kInnerWidth, 44);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setStyleSheet(QStringLiteral("color: red;"));

    m_pnlResult = new QWidget(this);
    m_pnlResult->setObjectName(QStringLiteral("pnlResult"));
    m_pnlResult->setGeometry(kMargin, 17, kInnerWidth, kResultDefaultHeight);
    m_lblAction = makeLabel(QStringLiteral("lblAction"), QString(), m_pnlResult);
    m_lblAction->setGeometry(0, 2, kInnerWidth, 24);
    m_edtTransaction = makeField(QStringLiteral("edtTransaction"), m_pnlResult);
    m_edtTransaction->setGeometry(120, 30, kInnerWidth - 120, 28);
    m_lblBalance = makeLabel(QStringLiteral("lblBalance"), QStringLiteral("Nieuw saldo"), m_pnlResult);
    m_lblBalance->setGeometry(0, 64, 115, 28);
    m_edtBalance = makeField(QStringLiteral("edtBalance"), m_pnlResult);
    m_edtBalance->setGeometry(120, 64, kInnerWidth - 120, 28);
    m_lbl_Sponsor = makeLabel(QStringLiteral("lbl_Sponsor"), QString::fromUtf16(entrytexts::kSponsorLabel), m_pnlResult);
    m_lbl_Sponsor->setGeometry(0, 98, 115, 28);
    m_edtSponsor = makeField(QStringLiteral("edtSponsor"), m_pnlResult);
    m_edtSponsor->setGeometry(120, 98, kInnerWidth - 120, 28);

    m_TimerBarcode = new QTimer(this);
    m_TimerBarcode->setObjectName(QStringLiteral("TimerBarcode"));
    m_TimerBarcode->setSingleShot(true);
    // Single shot: moves the focus to the barcode field a moment after barcode entry starts.
    m_TimerBarcode->setInterval(kBarcodeFocusMs);
    m_TimerTimeOut = new QTimer(this);
    m_TimerTimeOut->setObjectName(QStringLiteral("TimerTimeOut"));
    m_TimerTimeOut->setSingleShot(true);
    // Restarted on every barcode key and stopped when a key arrives. It fires only after a pause
    // of this length, which ends the scan.
    m_TimerTimeOut->setInterval(kBarcodeGapMs);
    connect(m_TimerBarcode, &QTimer::timeout, this, &TfrmTransact::TimerBarcodeTimer);
    connect(m_TimerTimeOut, &QTimer::timeout, this, &TfrmTransact::TimerTimeOutTimer);

    connect(m_btnAdd, &QPushButton::clicked, this, &TfrmTransact::btnAddClick);
    connect(m_btnSubtract, &QPushButton::clicked, this, &TfrmTransact::btnSubtractClick);
    connect(m_BtnComma, &QPushButton::clicked, this, &TfrmTransact::btnCommaClick);
    connect(m_btnClear, &QPushButton::clicked, this, &TfrmTransact::btnClearClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmTransact::ConfirmAmount);
    connect(m_BtnCommit, &QPushButton::clicked, this, &TfrmTransact::CommitBooking);
    connect(m_btnUpgrade, &QPushButton::clicked, this, &TfrmTransact::btnUpgradeClick);
    connect(m_btnPelicanBonus, &QPushButton::clicked, this, &TfrmTransact::btnPelicanBonusClick);

    // Everything tied to confirmation, bonus, upgrade, barcode and result starts hidden; later
    // steps show each one when it applies.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_lblNote, m_edtNote, m_ShapeNote, m_BtnCommit,
                                                             m_btnPelicanBonus, m_btnConvertGiftCard, m_btnUpgrade,
                                                             m_edtBarcode, m_pnlResult, m_lbl_Sponsor, m_edtSponsor})
        hidden->hide();
}

// --- Settings and modes

const terminal::TerminalSettings &TfrmTransact::settings() const
{
    // Read through the host on each call, so a change there takes effect at once.
    return m_host->settings();
}

int TfrmTransact::language() const
{
    return settings().LanguageId;
}

ProjectDeviations TfrmTransact::deviations() const
{
    const terminal::TerminalSettings &s = settings();
    // Recomputed on every call from project code, organisation and terminal number.
    return projectDeviations(s.ProjectCode, s.OrganizationId, terminalNumber(s.TerminalCode));
}

EntryMode TfrmTransact::modeFor(bool add) const
{
    // The mode depends on the direction, the card's entry modes from ResetForCard, and whether the
    // project deviations and card number call for whole numbers.
    return entryModeFor(add, m_modes, takesWholeNumbers(deviations(), m_card.cardNumber));
}

void TfrmTransact::setEntryMode(EntryMode mode)
{
    m_entry.setMode(mode);
    const bool cents = mode == EntryMode::Cents;
    // The comma key exists only in cents mode. Without it the zero key widens to 150, over the
    // comma's empty slot.
    m_BtnComma->setVisible(cents);
    m_btnDigits[0]->resize(cents ? kKeyWidth : kWideZeroWidth, kKeyHeight);
    // setEntryMode always ends by redisplaying the entry, so the field matches the new mode at
    // once.
    m_lblPayBack->setText(entryLabel(mode, language(), deviations()));
    showEntry();
}

void TfrmTransact::showEntry()
{
    m_edtInput->setText(m_entry.text());
}

void TfrmTransact::setHeader(const QString &text)
{
    m_lblHeader->setText(text);
}

void TfrmTransact::offerGiftCardConversion(bool offered)
{
    m_btnConvertGiftCard->setVisible(offered);
}

void TfrmTransact::setPelicanBonus(int bonusA, int bonusB)
{
    m_bonusA = bonusA;
    m_bonusB = bonusB;
}

void TfrmTransact::ApplyCaptions()
{
    using namespace entrytexts;
    const int l = language();
    m_lblNote->setText(kNoteLabel.pick(l));
    // In the subtract direction the method label keeps its direction text.
    if (m_add)
        m_lblMethod->setText(kMethodAtStart.pick(l));
    m_BtnCommit->setText(kCommit.pick(l));
    m_lblBalance->setText(kNewBalance.pick(l));
    m_btnClear->setText(kClear.pick(l));
    m_btnConvertGiftCard->setText(kConvertGiftCard.pick(l));
    // Language 0 with the points-label deviation replaces the amount label, passing the extra flag
    // to entryLabel.
    if (l == 0 && deviations().pointsLabel)
        m_lblPayBack->setText(entryLabel(m_entry.mode(), l, deviations(), true));
}

// --- Status lines

void TfrmTransact::refuse(const std::optional<QString> &text)
{
    // Without text the main status keeps its words and only turns red. The panel status then
    // copies the main status, and the dialog sound plays.
    setMainStatus(text, true);
    m_lblStatus->setText(m_host->mainStatus());
    framework::sounds::play(QStringLiteral("dialog"));
}

void TfrmTransact::hideConfirmation()
{
    // Clears the note as well, so a new confirmation starts with an empty note unless
    // ConfirmAmount supplies one.
    m_edtNote->clear();
    for (QWidget *w : {static_cast<QWidget *>(m_lblNote), static_cast<QWidget *>(m_edtNote),
                       static_cast<QWidget *>(m_ShapeNote), static_cast<QWidget *>(m_BtnCommit),
                       m_pnlResult, static_cast<QWidget *>(m_btnPelicanBonus)})
        w->hide();
    // With commit no longer shown, digit keys type into the entry again.
    m_entry.setCommitShown(false);
}

// --- Interfaces of the main window

void TfrmTransact::ResetForCard(const BookingCard &card)
{
    // Captions, the company list and the conversion button are reset even during a booking.
    // Everything after the busy check keeps the running booking's card and state.
    ApplyCaptions();
    m_host->hideCompanyList();
    m_btnConvertGiftCard->hide();
    if (m_busy)
        return;
    m_card = card;
    // A dialog still open from the previous card is closed as a rejection.
    if (auto *dialog = framework::TPDialog::instance().dialogWindow(); dialog && dialog->isVisible())
        dialog->reject();
    const terminal::TerminalSettings &s = settings();
    m_modes = entryModesForCard(s.PointsInput, s.CurrencyDisplay, card.cardType);
    if (!deviations().keepsHeaderOnReset)
        m_lblHeader->clear();
    m_pnlFTP->setEnabled(true);
    m_btnAdd->setEnabled(true); // a balance gate of the previous card does not carry over
    m_edtInput->setEnabled(true);
    m_pnlCalc->setEnabled(true);
    m_pnlCalc->show();
    m_pnlMethod->show();
    hideConfirmation();
    m_lbl_Sponsor->hide();
    m_edtSponsor->hide();
    // Restores the result size, which showBooked may have changed for the previous card.
    m_pnlResult->resize(kInnerWidth, kResultDefaultHeight);
    m_edtBarcode->hide();
    m_barcodeBuffer.clear();
    m_enteredValue = 0;
    m_categoryPoints = false;
    m_bonusA = 0;
    m_bonusB = 0;
    m_lastBooked.reset();
    setKeypadOn(true);
    // Keeps the current direction; only ResetEntry returns it to add.
    setEntryMode(modeFor(m_add));
}

void TfrmTransact::presetEntry(const QString &text)
{
    // The keys are hidden and disabled, so a preset amount cannot be edited by hand.
    setKeypadOn(false);
    m_entry.setText(text);
    showEntry();
}

std::optional<BookingOutcome> TfrmTransact::bookOutOfSight(const QString &text, int waitMs,
                                                           std::optional<QRect> besidePanel)
{
    constexpr int kOutOfSightLeft = -1000;
    constexpr int kDirectionOutOfSightLeft = -500;
    constexpr int kRightOfPanel = 10;
    constexpr int kAbovePanel = 20;

    // Moves the panel 1000 pixels left, so the booking runs out of view; the method panel and
    // commit button go further left.
    move(kOutOfSightLeft, y());
    const QPoint directionAt = m_pnlMethod->pos();
    m_pnlMethod->move(kDirectionOutOfSightLeft, m_pnlMethod->y());
    m_BtnCommit->move(kDirectionOutOfSightLeft, m_BtnCommit->y());
    presetEntry(text);
    show();
    // Forces a paint now, because the sleep below blocks the event loop and nothing would paint
    // otherwise.
    window()->repaint();

    // The entry shows a moment before it is confirmed. Nothing else runs meanwhile: no timer or
    // message can reset the screen between the entry and its booking.
    QThread::msleep(static_cast<unsigned long>(waitMs));

    const bool accepted = ConfirmAmount();
    if (besidePanel) {
        // QRect::right() is the last pixel column, so +1 is the first one past it. A rectangle
        // with right 399 and top 100 puts the panel at x 410, y 80.
        move(besidePanel->right() + 1 + kRightOfPanel, besidePanel->y() - kAbovePanel);
        show();
        m_pnlResult->show();
    }
    std::optional<BookingOutcome> outcome;
    // Books only when ConfirmAmount accepts the amount; otherwise the result is nullopt.
    if (accepted)
        outcome = Book();
    m_pnlMethod->hide();
    // The method panel returns to its old place but stays hidden. Without besidePanel the panel
    // itself stays out of view.
    m_pnlMethod->move(directionAt);
    window()->repaint();
    return outcome;
}

void TfrmTransact::setKeypadOn(bool on)
{
    // Keys are both hidden and disabled, so an off key cannot be triggered by any route.
    for (QPushButton *key : m_btnDigits) {
        key->setVisible(on);
        key->setEnabled(on);
    }
    for (QPushButton *key : {m_BtnComma, m_btnClear, m_btnOk}) {
        key->setVisible(on);
        key->setEnabled(on);
    }
}

void TfrmTransact::ResetEntry()
{
    // Ignored during a booking. Otherwise the direction returns to add, with its label and entry
    // mode, and any confirmation is dropped.
    if (m_busy)
        return;
    m_lblHeader->clear();
    m_add = true;
    m_btnAdd->setChecked(true);
    m_btnSubtract->setChecked(false);
    m_lblMethod->setText(directionLabel(true, language(), deviations()));
    setEntryMode(modeFor(true));
    hideConfirmation();
    m_entry.resetCommaState();
}

void TfrmTransact::clearBusyMark()
{
    // Also enables the commit button, which a booking may have left disabled.
    setBusy(false);
    m_BtnCommit->setEnabled(true);
}

void TfrmTransact::FormShow()
{
    const terminal::TerminalSettings &s = settings();
    const ProjectDeviations d = deviations();
    m_barcodeBuffer.clear();
    m_btnUpgrade->setVisible(d.upgradeButton);
    // A zero negative limit tells the host that product subtraction is unavailable.
    if (s.terminalmaxnegative == 0)
        m_host->setProductSubtractAvailable(false);
    if (s.terminalmaxpositive == 0) {
        // Subtract only: the subtract button and the label take the add button's place.
        m_btnSubtract->move(0, 0);
        m_lblMethod->move(66, 0);
        // Switches to subtract, then removes add for good on this terminal.
        btnSubtractClick();
        m_btnAdd->setEnabled(false);
        m_btnAdd->hide();
    }
    if (s.ProfX)
        applyProfXLayout();
    // A fixed amount books at once when the panel is shown: the value is set directly, without
    // ConfirmAmount and without a commit click.
    if (d.fixedAmount) {
        applyProfXLayout();
        m_pnlMethod->hide();
        m_entry.setText(QString::number(*d.fixedAmount));
        showEntry();
        m_enteredValue = *d.fixedAmount;
        m_lblHeader->hide();
        m_pnlCalc->show();
        Book();
    }
}

void TfrmTransact::applyProfXLayout()
{
    m_pnlCalc->resize(kInnerWidth, kProfXCalcHeight);
    m_pnlCalc->hide();
    m_btnClear->hide();
    m_lblHeader->hide();
    // Under ProfX the commit button moves up to 134 with the calculator hidden.
    m_BtnCommit->move(kMargin, kProfXCommitTop);
}

// --- Direction

void TfrmTransact::btnAddClick()
{
    const bool wasSubtract = !m_add;
    m_btnSubtract->setChecked(false);
    m_btnAdd->setChecked(true);
    const QString label = directionLabel(true, language(), deviations());
    m_lblMethod->setText(label);
    // The main status changes only when leaving subtract or when CONTRIBUTION is zero.
    if (wasSubtract || settings().CONTRIBUTION == 0)
        m_host->setMainStatus(label, TransactHost::StatusColour::Navy);
    m_add = true;
    // The balance gate keeps the add direction but disables the add key and the input, so nothing
    // can be entered. ResetForCard enables both again for the next card.
    if (addRefusedForBalance(deviations(), m_card.balance)) {
        m_btnAdd->setEnabled(false);
        m_edtInput->setEnabled(false);
        refuse(QString::fromUtf16(entrytexts::kAddNeedsLowBalance));
        return;
    }
    m_enteredValue = 0;
    hideConfirmation();
    // Parsed from the settings text on each click; whether the keypad stays usable during a scan
    // comes from the pattern.
    const PriceBarcodePattern pattern = PriceBarcodePattern::parse(settings().PriceBarcode);
    m_keypadKept = pattern.keypadKept;
    setEntryMode(modeFor(true));
    if (barcodeEntryStarts(settings().PriceBarcode, deviations()))
        startBarcodeEntry(m_keypadKept);
}

void TfrmTransact::startBarcodeEntry(bool keypadKept)
{
    // The keypad stays usable only when the pattern keeps it. A new reader is made for each scan,
    // with a key translator for this terminal.
    m_pnlCalc->setEnabled(keypadKept);
    m_edtBarcode->clear();
    m_edtBarcode->show();
    m_barcodeBuffer.clear();
    const terminal::TerminalSettings &s = settings();
    m_barcodeReader = std::make_unique<BarcodeKeyReader>(
        devices::input::KeyTranslator(s.ProjectCode, s.OrganizationId, terminalNumber(s.TerminalCode)));
    m_lblNote->setText(QString::fromUtf16(entrytexts::kScanBarcode));
    m_lblNote->show();
    m_TimerBarcode->start();
}

void TfrmTransact::btnSubtractClick()
{
    // These lines run even during a booking: they end any barcode entry and re-enable the input.
    // The direction itself changes only when not busy.
    m_edtInput->setEnabled(true);
    m_pnlCalc->setEnabled(true);
    m_edtBarcode->hide();
    m_TimerBarcode->stop();
    m_TimerTimeOut->stop();
    m_keypadKept = false;
    if (m_busy)
        return;
    m_btnAdd->setChecked(false);
    m_btnSubtract->setChecked(true);
    m_add = false;
    const QString label = directionLabel(false, language(), deviations());
    m_lblMethod->setText(label);
    m_host->setMainStatus(label, TransactHost::StatusColour::Navy);
    m_enteredValue = 0;
    hideConfirmation();
    m_lblNote->setText(entrytexts::kNoteLabel.pick(language()));
    setEntryMode(modeFor(false));
}

// --- Keys

void TfrmTransact::btnNbrsClick(int digit)
{
    m_btnConvertGiftCard->hide();
    m_lblStatus->clear();
    // Any digit click resets the main status to the direction label in navy.
    m_host->setMainStatus(m_lblMethod->text(), TransactHost::StatusColour::Navy);
    m_edtInput->setFocus();
    // Company cards cannot be added to, so digits in the add direction are refused.
    if (m_card.cardType == kCompanyCard && m_add) {
        refuse(bookingtexts::kSubtractOnly.pickOrKeep(language()));
        return;
    }
    // Digits are ignored while the commit button shows or a booking runs. A whole-number entry
    // that is already too long locks the panel instead of taking the digit.
    if (!m_BtnCommit->isVisible() && !m_busy) {
        // Whole-number keys arrive as typed keys, so the wedge-reader guard sees them too.
        if (m_entry.mode() == EntryMode::WholeNumber && m_entry.overLong())
            lockOverLongEntry(m_edtInput->hasFocus());
        else
            typeDigitKey(digit);
    }
    // While a scan keeps the keypad, the focus returns to the barcode field so the scanner's keys
    // still reach it.
    if (m_keypadKept)
        m_edtBarcode->setFocus();
}

bool TfrmTransact::typeDigitKey(int digit)
{
    // The entry decides whether the digit is taken; the field is redisplayed either way.
    const bool typed = m_entry.typeDigit(digit);
    showEntry();
    return typed;
}

void TfrmTransact::btnCommaClick()
{
    if (m_BtnCommit->isVisible() || m_busy)
        return;
    // The field is redisplayed only when the entry accepts the comma.
    if (m_entry.pressComma()) {
        m_lblStatus->clear();
        showEntry();
    }
}

void TfrmTransact::btnClearClick()
{
    if (m_busy)
        return;
    m_lblStatus->clear();
    m_entry.clear();
    showEntry();
    m_edtInput->setFocus();
    hideConfirmation();
    m_entry.resetCommaState();
    // Every language except 5 gets the amount label reset from the current mode.
    if (language() != 5)
        m_lblPayBack->setText(entryLabel(m_entry.mode(), language(), deviations()));
}

void TfrmTransact::lockOverLongEntry(bool fieldHadFocus)
{
    btnClearClick();
    // Disables the whole panel; ResetForCard enables it again. A refusal message appears only when
    // the amount field had the focus.
    m_pnlFTP->setEnabled(false);
    if (fieldHadFocus)
        refuse(entrytexts::kInputTooBig.pick(language()));
}

// Returns true when eventFilter should swallow the key. ProfX, a disabled calculator and a kept
// keypad during a scan all leave keys to the widgets.
bool TfrmTransact::FormKeyDown(QKeyEvent *event)
{
    const terminal::TerminalSettings &s = settings();
    if (s.ProfX || !m_pnlCalc->isEnabled() || m_keypadKept)
        return false;
    // With reader type 2, every key is reported to the host, and Shift clears the entry instead of
    // reaching a widget.
    if (s.cardreadertype == 2)
        m_host->readerKeyPressed();
    // An already over-long entry locks the panel before any key is handled.
    if (m_entry.overLong()) {
        lockOverLongEntry(m_edtInput->hasFocus());
        return true;
    }
    const bool entryShows = m_pnlCalc->isVisible();
    if (s.cardreadertype == 2 && event->key() == Qt::Key_Shift) {
        if (m_edtInput->isVisible())
            btnClearClick();
        return true;
    }
    // Enter commits when an enabled commit button is showing, or confirms when it is not. Either
    // needs a visible entry with text. Enter is always swallowed, so it never clicks or edits the
    // focused widget.
    if (isEnterKey(event)) {
        const bool hasText = !m_entry.text().isEmpty();
        if (m_BtnCommit->isVisible() && m_BtnCommit->isEnabled() && entryShows && hasText)
            CommitBooking();
        else if (!m_BtnCommit->isVisible() && entryShows && hasText)
            ConfirmAmount();
        return true;
    }
    // Past Enter, the note field handles its own keys.
    if (m_edtNote->hasFocus())
        return false;
    // Backspace and Delete clear the whole amount, not one character.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        btnClearClick();
        return true;
    }
    const bool cents = m_entry.mode() == EntryMode::Cents;
    if (entryShows) {
        if (const auto digit = digitOfKey(event)) {
            // No one types an amount under the commit button: these digits are a card a reader
            // types, and its Enter would commit unconfirmed. Locked as an over-long entry is.
            if (m_entry.commitShown()) {
                lockOverLongEntry(m_edtInput->hasFocus());
            } else {
                // As on the keypad: a value being typed is no longer a used gift card's conversion.
                m_btnConvertGiftCard->hide();
                typeDigitKey(*digit);
            }
            return true;
        }
        // The keyboard comma goes to keyboardComma, separate from the on-screen pressComma.
        if (cents && isCommaKey(event)) {
            if (m_entry.keyboardComma())
                showEntry();
            return true;
        }
    }
    // The amount field never takes keys itself.
    return cents || m_edtInput->hasFocus();
}

void TfrmTransact::edtBarcodeKeyDown(QKeyEvent *event)
{
    // A key arrived, so the pause timer stops. Without a reader the key is dropped and the scan
    // timer is not restarted.
    m_TimerTimeOut->stop();
    if (!m_barcodeReader)
        return;
    BarcodeKeyReader::Key kind = BarcodeKeyReader::Key::Other;
    int code = 0;
    if (event->key() == Qt::Key_Shift) {
        kind = BarcodeKeyReader::Key::Shift;
    } else if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_AltGr) {
        kind = BarcodeKeyReader::Key::Alt;
    } else if (!event->text().isEmpty()) {
        kind = BarcodeKeyReader::Key::Character;
        // Only the first UTF-16 unit of the key's text is passed on.
        code = event->text().at(0).unicode();
    }
    // The reader may return a character or nothing, for example for a Shift or Alt key. Only
    // returned characters are appended to the buffer.
    if (const auto character = m_barcodeReader->read(kind, code))
        m_barcodeBuffer += *character;
    // Restarting here means the scan ends only after a full pause with no key.
    m_TimerTimeOut->start();
}

void TfrmTransact::TimerBarcodeTimer()
{
    m_edtBarcode->setFocus();
}

void TfrmTransact::TimerTimeOutTimer()
{
    // A price barcode complete while a service call waits is booked after that call.
    if (framework::deferredUntilServiceCallEnds(this, [this] { TimerTimeOutTimer(); }))
        return;
    m_TimerTimeOut->stop();
    // The buffer is taken and emptied in one step, so the next scan starts empty even when no
    // price is found.
    const QString barcode = std::exchange(m_barcodeBuffer, QString());
    const int price = priceFromBarcode(barcode, PriceBarcodePattern::parse(settings().PriceBarcode), deviations());
    // A price of zero or less ends the scan without booking.
    if (price <= 0)
        return;
    m_enteredValue = price;
    m_categoryPoints = false;
    m_entry.setText(m_env.formatAmount ? m_env.formatAmount(price, true) : QString::number(price));
    showEntry();
    m_edtBarcode->hide();
    // A scanned price is committed directly, without ConfirmAmount or a commit click.
    CommitBooking();
}

bool TfrmTransact::edtInputFocus(QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        setBackground(m_edtInput, kEntryFocused);
    else if (event->type() == QEvent::FocusOut)
        setBackground(m_edtInput, Qt::white);
    // Returns false so the field still handles its own focus events.
    return false;
}

bool TfrmTransact::eventFilter(QObject *watched, QEvent *event)
{
    // Focus changes of the amount field only recolour it.
    if (watched == m_edtInput && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        return edtInputFocus(event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_edtBarcode) {
            edtBarcodeKeyDown(key);
            // Every barcode key is swallowed, so the field never shows the scanned text.
            return true;
        }
        if (watched == m_edtNote && noteKeyEndsScan(key))
            return true;
        // Any other key press, on any watched widget including this one, goes to FormKeyDown.
        return FormKeyDown(key);
    }
    if (event->type() == QEvent::KeyRelease && watched == m_edtInput && m_entry.mode() == EntryMode::Cents)
        return true;
    return QWidget::eventFilter(watched, event);
}

// A card scanned while the note has the focus: its characters leave the note again and its Enter
// commits nothing; the booking stays open and the status line says a card was read.
bool TfrmTransact::noteKeyEndsScan(const QKeyEvent *event)
{
    const qint64 now = m_env.clock->tickMs();
    if (isEnterKey(event)) {
        // Enter passes through unless the timing marks it as the end of a fast run.
        if (!m_noteScan.enterEndsScan(now))
            return false;
        // Restores the note as it was before the run began and swallows the Enter.
        m_edtNote->setText(m_noteBeforeRun);
        m_host->setMainStatus(bookingtexts::kCardReadInNote.pick(language()), TransactHost::StatusColour::Red);
        return true;
    }
    // Printable characters are timed; when the timing reports one, the note text as it was before
    // that character is saved.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && m_noteScan.character(now))
        m_noteBeforeRun = m_edtNote->text();
    return false;
}

// --- ConfirmAmount, CommitBooking, Book

void TfrmTransact::placeCommit(CommitPlacement placement)
{
    // Default top: 383, or 423 when the note label shows. The cases below override this; NoteRow
    // keeps it.
    int top = kNoteTop + (m_lblNote->isVisible() ? kCommitBelowLabel : 0);
    switch (placement) {
    case CommitPlacement::GiftCardRow:
        top = kNoteTop;
        break;
    case CommitPlacement::BelowNote:
        m_lblNote->setText(entrytexts::kNoteLabel.pick(language()));
        m_lblNote->show();
        m_edtNote->show();
        m_ShapeNote->show();
        top = kNoteTop + kNoteHeight + kCommitBelowNote;
        // Each time the note appears, scan timing restarts from the configured key interval.
        m_noteScan = devices::input::ScanTiming(devices::input::keyInputInterval(settings().KeyInputTimeout));
        m_edtNote->setFocus();
        break;
    case CommitPlacement::BelowPelicanBonus:
        // The bonus button shows only in the add direction, and only then does the commit button
        // move below it.
        m_btnPelicanBonus->setVisible(m_add);
        if (m_add)
            top = kPelicanTop + kCommitBelowLabel;
        break;
    case CommitPlacement::NoteRow:
        break;
    }
    m_BtnCommit->move(kMargin, top);
}

bool TfrmTransact::panelEnabled() const
{
    return m_pnlFTP->isEnabled();
}

bool TfrmTransact::takeDirection(bool add)
{
    // Refused during a booking or while the panel is locked.
    if (m_busy || !m_pnlFTP->isEnabled())
        return false;
    if (!add) {
        btnSubtractClick();
        // Switching to subtract cannot be refused here, so this reports true.
        return !m_add;
    }
    // Adding is refused for company cards, subtract-only terminals and a disabled add key.
    if (m_card.cardType == kCompanyCard || settings().terminalmaxpositive == 0 || !m_btnAdd->isEnabled())
        return false;
    if (!m_add)
        btnAddClick();
    // btnAddClick may disable add for a balance gate, so success is checked after it runs.
    return m_add && m_btnAdd->isEnabled();
}

bool TfrmTransact::ConfirmAmount()
{
    // A locked panel confirms nothing.
    if (!m_pnlFTP->isEnabled())
        return false;
    m_btnConvertGiftCard->hide();
    m_lblStatus->clear();

    ConfirmInput in;
    in.add = m_add;
    in.entryText = m_entry.text();
    in.mode = m_entry.mode();
    in.currencyDisplay = m_modes.currencyDisplay;
    in.cardType = m_card.cardType;
    in.cardNumber = m_card.cardNumber;
    in.balance = m_card.balance;
    in.rewardExemption = m_rewardExemption;
    in.language = language();
    const ConfirmResult r = confirmAmount(in, settings(), m_env.formatAmount, m_env.categoryDialog);
    // The upgrade button survives only for a company card in the add direction.
    if (!(m_card.cardType == kCompanyCard && m_add))
        m_btnUpgrade->hide();
    // The value and category flag are stored even when the amount is refused.
    m_enteredValue = r.enteredValue;
    m_categoryPoints = r.categoryPoints;

    switch (r.kind) {
    case ConfirmResult::Kind::Refused:
        refuse(r.status);
        return false;
    case ConfirmResult::Kind::MaximumExceeded:
        m_lblStatus->clear();
        framework::sounds::play(QStringLiteral("dialog"));
        // An exceeded maximum is shown in a dialog, with the panel status cleared.
        m_dialogs->message(r.message);
        return false;
    case ConfirmResult::Kind::CategoryRefused:
        setMainStatus(r.status, true);
        return false;
    case ConfirmResult::Kind::Accepted:
        break;
    }
    if (!r.note.isEmpty())
        m_edtNote->setText(r.note);
    placeCommit(r.placement);
    // Under ProfX the commit button is placed but not shown or marked as shown.
    if (!settings().ProfX) {
        m_BtnCommit->setEnabled(true);
        m_BtnCommit->show();
        m_entry.setCommitShown(true);
    }
    // The main status shows the commit button's caption as a prompt.
    m_host->setMainStatus(m_BtnCommit->text(), TransactHost::StatusColour::Navy);
    m_host->setCustomerEditMode(false);
    if (deviations().hidesSaveLinkCancel)
        m_host->hideSaveLinkCancel();
    return true;
}

void TfrmTransact::CommitBooking()
{
    // A refusal from the project rules is shown as a message, and nothing is booked.
    if (const auto refusal = commitRefusal(deviations(), m_enteredValue)) {
        m_dialogs->message(*refusal);
        return;
    }
    // Tells the host that its data no longer counts as changed before the booking runs.
    m_host->setDataChanged(false);
    Book();
}

BookingOutcome TfrmTransact::bookPreset(bool add, long long value, std::optional<int> chipCardState)
{
    // Books a given direction and value, bypassing the entry and ConfirmAmount. A chip card state,
    // when given, overrides the card's.
    m_add = add;
    m_btnAdd->setChecked(add);
    m_btnSubtract->setChecked(!add);
    m_enteredValue = value;
    m_categoryPoints = false;
    if (chipCardState)
        m_card.chipCardState = *chipCardState;
    return Book();
}

BookingRequest TfrmTransact::currentRequest() const
{
    // Captures the panel state at this moment, including the current note text and the host's
    // employee, company list index and receipt choice.
    BookingRequest r;
    r.card = m_card;
    r.add = m_add;
    r.enteredValue = m_enteredValue;
    r.centsEntry = m_entry.mode() == EntryMode::Cents;
    r.pointsInput = m_modes.pointsInput;
    r.categoryPoints = m_categoryPoints;
    r.currencyDisplay = m_modes.currencyDisplay;
    r.note = m_edtNote->text();
    r.employee = m_host->employeeNumber();
    r.companyListIndex = m_host->companyListIndex();
    r.bonusA = m_bonusA;
    r.bonusB = m_bonusB;
    r.printReceipts = m_host->printReceipts();
    r.language = language();
    return r;
}

void TfrmTransact::resetAfterConversion()
{
    resetAfterReply();
    m_btnConvertGiftCard->hide();
    m_lblMethod->clear();
}

BookingOutcome TfrmTransact::Book()
{
    const BookingRequest r = currentRequest();

    BookingPorts ports;
    // The booking calls back into this panel through the screen port. The other ports point at
    // objects the environment owns.
    ports.screen = this;
    ports.transport = m_env.transport.get();
    ports.chip = m_env.chip.get();
    ports.receipt = m_env.receipt.get();
    ports.dialogs = m_dialogs.get();
    ports.gates = m_env.gates.get();
    ports.clock = m_env.clock.get();
    ports.scrambler = &m_env.scrambler;
    ports.formatAmount = m_env.formatAmount;
    ports.chipSecurityCode = m_env.chipSecurityCode;
    ports.developmentTraceFile = m_env.developmentTraceFile;
    ports.journal = m_env.journal.get();

    m_lastOutcome = transactions::Book(r, settings(), ports);
    // Bonus values are cleared after every booking, so each bonus applies to one booking only.
    m_bonusA = 0;
    m_bonusB = 0;
    return m_lastOutcome;
}

void TfrmTransact::btnPelicanBonusClick()
{
    // The bonus dialog books from its Ok; its article and bonus kind fill fields 21 and 22.
    if (!m_env.pelicanBonus || m_busy)
        return;
    // The callback stores the chosen bonus and then books.
    m_env.pelicanBonus([this](int bonusA, int bonusB) {
        setPelicanBonus(bonusA, bonusB);
        Book();
    });
}

void TfrmTransact::btnUpgradeClick()
{
    // Switches to add first; a balance gate there does not stop the question for the paid amount.
    btnAddClick();
    const std::optional<QString> paid =
        m_env.askPaidAmount ? m_env.askPaidAmount(this)
                            : defaultPaidAmount(this, settings(), m_modes.pointsInput);
    if (!paid)
        return;
    // An amount upgradeAmount cannot turn into a value books nothing.
    const std::optional<int> value = upgradeAmount(*paid);
    if (!value)
        return;
    m_enteredValue = *value;
    m_categoryPoints = false;
    m_entry.setText(*paid);
    showEntry();
    // The note carries the upgrade button's caption into the booking.
    m_edtNote->setText(m_btnUpgrade->text());
    CommitBooking();
    // The button is hidden after the commit attempt, whether or not it was refused.
    m_btnUpgrade->hide();
}

// --- BookingScreen

void TfrmTransact::setBusy(bool busy)
{
    m_busy = busy;
    // The entry keeps its own copy of the busy flag.
    m_entry.setBusy(busy);
}

void TfrmTransact::setCommit(CommitState state)
{
    // Only DisabledShown and ShownEnabled show the button. Hidden leaves its enabled state as it
    // was; any other state enables it, and only DisabledShown disables it.
    const bool shown = state == CommitState::DisabledShown || state == CommitState::ShownEnabled;
    m_BtnCommit->setVisible(shown);
    if (state != CommitState::Hidden)
        m_BtnCommit->setEnabled(state != CommitState::DisabledShown);
    m_entry.setCommitShown(shown);
}

void TfrmTransact::prepareToSend()
{
    m_btnPelicanBonus->hide();
    m_host->hideOnScreenKeyboard();
}

void TfrmTransact::setMainStatus(const std::optional<QString> &text, bool red)
{
    // Without text the main status keeps its words and only changes colour.
    m_host->setMainStatus(text.value_or(m_host->mainStatus()),
                          red ? TransactHost::StatusColour::Red : TransactHost::StatusColour::Navy);
}

QString TfrmTransact::mainStatus() const
{
    return m_host->mainStatus();
}

void TfrmTransact::setPanelStatus(const QString &text)
{
    m_lblStatus->setText(text);
}

void TfrmTransact::resetAfterReply()
{
    // After a reply the confirmation controls are hidden and cleared, and the commit button is
    // enabled again for the next booking.
    m_BtnCommit->hide();
    m_BtnCommit->setEnabled(true);
    m_entry.setCommitShown(false);
    m_edtNote->clear();
    m_edtNote->hide();
    m_lblNote->hide();
    m_ShapeNote->hide();
    m_entry.resetCommaState();
    m_pnlResult->hide();
    m_btnPelicanBonus->hide();
}

MainFields TfrmTransact::mainFields() const
{
    return m_host->mainFields();
}

void TfrmTransact::showBooked(const BookedView &v)
{
    // Keeps the exact booked amount and new balance.
    m_lastBooked = ExactBooking{v.exactBooked, v.exactNewBalance};
    m_lblAction->setText(v.action);
    if (v.availablePoints)
        m_host->setAvailablePoints(*v.availablePoints, v.availablePointsLabel);
    if (v.credit)
        m_host->setCredit(*v.credit);
    m_edtTransaction->setText(v.transactionText);
    m_edtBalance->setText(v.balanceText);
    m_host->showBookedBalance(v.balanceText);
    // The sponsor row appears only when the view has sponsor text, and is emptied otherwise.
    m_lbl_Sponsor->setVisible(v.sponsorText.has_value());
    m_edtSponsor->setVisible(v.sponsorText.has_value());
    m_edtSponsor->setText(v.sponsorText.value_or(QString()));
    m_host->setLastTransaction(v.lastTransaction);
    m_host->setTransactionCount(v.transactionCount);
    if (v.totalSpent && v.totalSum)
        m_host->setTotalSpent(*v.totalSpent, *v.totalSum);
    if (v.clearHeader)
        m_lblHeader->clear();
    if (v.cardHeader)
        m_host->setCardHeader(*v.cardHeader);
    // A level text goes either to this panel's header or to the host's card header.
    if (v.level) {
        if (v.level->target == LevelText::Target::Header)
            m_lblHeader->setText(v.level->text);
        else
            m_host->setCardHeader(v.level->text);
    }
    // The booking decides the result panel's position, size and visibility.
    m_pnlResult->setGeometry(kMargin, v.resultTop, kInnerWidth, v.resultHeight);
    m_pnlResult->setVisible(v.resultVisible);
}

void TfrmTransact::showVisit(const VisitView &v)
{
    m_host->setTransactionCount(v.visitCount);
    m_host->setLastTransaction(v.lastVisit);
    setMainStatus(v.status, false);
}

void TfrmTransact::finishBooking(bool applyProjectRules, bool restartCardInput)
{
    m_pnlCalc->hide();
    m_pnlMethod->hide();
    // The panel stays locked after a booking until ResetForCard enables it. Busy is cleared before
    // the host is told the booking finished.
    m_pnlFTP->setEnabled(false);
    setBusy(false);
    m_host->bookingFinished(applyProjectRules, restartCardInput);
}

void TfrmTransact::lockUntilNextLookup(bool restartCardInput)
{
    // Locks the panel without hiding it; reading the next card is asked for only when requested.
    m_pnlFTP->setEnabled(false);
    if (restartCardInput)
        m_host->readNextCard();
}

} // namespace transactions
