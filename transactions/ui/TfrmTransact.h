#pragma once

#include <ScanTiming.h>
#include "TransactHost.h"

#include <AmountEntry.h>
#include <BookingFlow.h>
#include <ConfirmAmount.h>
#include <EntryRules.h>
#include <PriceBarcode.h>
#include <ProjectDeviations.h>

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace transactions {

// What the panel works with. The host must outlive the panel.
struct TransactEnvironment {
    TransactHost *host = nullptr;
    std::shared_ptr<BookingTransport> transport;
    std::shared_ptr<ChipReader> chip = std::make_shared<NullChipReader>();
    std::shared_ptr<ReceiptHandOver> receipt = std::make_shared<NullReceiptHandOver>();
    // Message dialogs and the gift dialogs; the special booking dialogs when empty.
    std::shared_ptr<BookingDialogs> dialogs;
    std::shared_ptr<PartnerGates> gates = std::make_shared<NullPartnerGates>();
    std::shared_ptr<const terminal::mainloop::Clock> clock = std::make_shared<terminal::mainloop::SystemClock>();
    protocol::Scrambler scrambler{{}};
    FormatAmountFn formatAmount;
    std::function<std::string(std::string_view projectCode)> chipSecurityCode;
    std::string developmentTraceFile;
    // The booking journal; bookings go unrecorded while it is empty.
    std::shared_ptr<BookingJournal> journal;
    // The gift card kinds the deployment sells (the gift company dialog's list).
    QStringList giftCardKinds;
    // The bakery bonus dialog, opened by btnPelicanBonus: it calls `book` with fields 21 and 22
    // when confirmed. The button does nothing while it is empty.
    std::function<void(const std::function<void(int bonusA, int bonusB)> &book)> pelicanBonus;
    // The fuel-station category dialog; the step is left out while it is empty.
    CategoryDialogFn categoryDialog;
    // The keypad dialog for a paid amount: its text on Ok, nothing on cancel. TfrmKeyPad when empty.
    std::function<std::optional<QString>(QWidget *parent)> askPaidAmount;
};

// The transaction panel beside the customer view: direction, amount entry on the keypad or the
// keyboard, price barcodes, ConfirmAmount, CommitBooking, Book and the result. Controls carry
// their names (btnAdd, edtInput, BtnCommit, ...) as objectName, so tests and the main window find them.
class TfrmTransact : public QWidget, private BookingScreen {
    Q_OBJECT

public:
    static constexpr int kPanelHeight = 490;
    static constexpr int kBarcodeFocusMs = 100;
    static constexpr int kBarcodeGapMs = 300;

    explicit TfrmTransact(TransactEnvironment env, QWidget *parent = nullptr);
    ~TfrmTransact() override;

    // --- Run by the main window
    // After a card was found: captions, entry emptied for the card's mode, panel enabled.
    void ResetForCard(const BookingCard &card);
    // The main window's reset to idle.
    void ResetEntry();
    // The main window's reset (before every card lookup and at the return to idle) clears the
    // booking busy mark and re-enables the commit button first; a booking that stopped half-way
    // (an unknown outcome, a cancelled gift dialog) keeps the panel locked until then.
    void clearBusyMark();
    // When the panel opens for the card (after ResetForCard and the project rules).
    void FormShow();
    // The captions of the current language.
    void ApplyCaptions();
    // The form's key preview; the main window calls it while amount mode is on. True when the
    // key was taken.
    bool FormKeyDown(QKeyEvent *event);
    // A key in the note field: true when it ended a scan, which then never commits.
    bool noteKeyEndsScan(const QKeyEvent *event);
    // lblHeader ("Saldo").
    void setHeader(const QString &text);
    // btnConvertGiftCard below the keypad, for a used gift card that may become a loyalty card.
    void offerGiftCardConversion(bool offered);

    // --- Booking
    // The booking as Book would send it now (the gift card conversion sends its own form of it).
    BookingRequest currentRequest() const;
    const TransactEnvironment &environment() const { return m_env; }
    // After the gift card conversion's reply: as after a booking's, and the conversion button
    // hidden and the direction label cleared.
    void resetAfterConversion();
    // True when the value was accepted (the commit step is next); a refusal shows on the status
    // lines and a disabled panel (a card already booked) accepts nothing.
    bool ConfirmAmount();
    void CommitBooking();
    // Sets the direction for a value that comes from outside (the till): false when the card's
    // form cannot take it (a subtract-only card or terminal, a busy or locked panel).
    bool takeDirection(bool add);
    // False once the card on screen has been booked, until the next card.
    bool panelEnabled() const;
    // Books the entered value in the current direction.
    BookingOutcome Book();
    // For callers that book a preset value (project rules, product scanner, bonus dialog, chip
    // renewal): sets the direction and the entered value, then Book.
    // The card keeps its chip card state (a card read from the chip is booked on the chip) unless
    // one is given.
    BookingOutcome bookPreset(bool add, long long value, std::optional<int> chipCardState = std::nullopt);
    // Chip-balance terminals: the balance read from the inserted chip card is the one Book uses
    // (chip card state 1, no pre-check).
    void setChipBalance(long long balance)
    {
        m_card.balance = balance;
        m_card.chipCardState = 1;
    }
    // The project rules lift the minimum-reward check.
    void setRewardExemption(bool exempt) { m_rewardExemption = exempt; }
    // The project rules' automatic bookings: the entry shows `text` and the keypad is hidden and
    // off until the panel is prepared for the next card.
    void presetEntry(const QString &text);
    // An automatic booking of `text`: the form confirms it out of sight after `waitMs` (nothing
    // else runs meanwhile), then shows beside `besidePanel` when one is given and books what
    // the checks accepted. The direction buttons go back to their place, hidden, for the next
    // card. The outcome, nothing when the checks refused the value.
    std::optional<BookingOutcome> bookOutOfSight(const QString &text, int waitMs, std::optional<QRect> besidePanel);
    // The Pelican bonus dialog's choice (articles for "1 punt" and "5 punten").
    void setPelicanBonus(int bonusA, int bonusB);

    // --- Event handlers
    void btnAddClick();
    void btnSubtractClick();
    void btnNbrsClick(int digit);
    void btnCommaClick();
    void btnClearClick();
    void btnUpgradeClick();
    void btnPelicanBonusClick();
    void TimerBarcodeTimer();
    void TimerTimeOutTimer();

    // --- State
    bool busy() const { return m_busy; }
    bool addMode() const { return m_add; }
    long long enteredValue() const { return m_enteredValue; }
    const AmountEntry &entry() const { return m_entry; }
    const BookingCard &card() const { return m_card; }
    const CardEntryModes &entryModes() const { return m_modes; }
    const BookingOutcome &lastOutcome() const { return m_lastOutcome; }
    // What the last booking that the service carried out booked; nothing before the first one
    // of the current card. Set before the booking finishes.
    struct ExactBooking {
        double booked = 0;
        double newBalance = 0;
    };
    const std::optional<ExactBooking> &lastBooked() const { return m_lastBooked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // BookingScreen
    void setBusy(bool busy) override;
    void setCommit(CommitState state) override;
    void prepareToSend() override;
    void setMainStatus(const std::optional<QString> &text, bool red) override;
    QString mainStatus() const override;
    void setPanelStatus(const QString &text) override;
    void resetAfterReply() override;
    MainFields mainFields() const override;
    void showBooked(const BookedView &view) override;
    void showVisit(const VisitView &view) override;
    void finishBooking(bool applyProjectRules, bool restartCardInput) override;
    void lockUntilNextLookup(bool restartCardInput) override;

    void buildControls();
    const terminal::TerminalSettings &settings() const;
    int language() const;
    ProjectDeviations deviations() const;
    EntryMode modeFor(bool add) const;
    void setEntryMode(EntryMode mode);
    void showEntry();
    void refuse(const std::optional<QString> &text);
    void hideConfirmation();
    void placeCommit(CommitPlacement placement);
    void lockOverLongEntry(bool fieldHadFocus);
    bool typeDigitKey(int digit);
    void edtBarcodeKeyDown(QKeyEvent *event);
    bool edtInputFocus(QEvent *event);
    void startBarcodeEntry(bool keypadKept);
    void setKeypadOn(bool on);
    void applyProfXLayout();

    TransactEnvironment m_env;
    TransactHost *m_host;
    std::shared_ptr<BookingDialogs> m_dialogs;

    AmountEntry m_entry;
    BookingCard m_card;
    CardEntryModes m_modes;
    bool m_add = true;
    long long m_enteredValue = 0;
    bool m_categoryPoints = false; // the entered value holds the fuel category's points
    bool m_busy = false;
    bool m_keypadKept = false;
    bool m_rewardExemption = false;
    int m_bonusA = 0;
    int m_bonusB = 0;
    QString m_barcodeBuffer;
    std::unique_ptr<BarcodeKeyReader> m_barcodeReader;
    BookingOutcome m_lastOutcome;
    std::optional<ExactBooking> m_lastBooked;
    QMetaObject::Connection m_focusWatch;
    // A reader's scan into the note field: told apart by its timing, taken out again.
    devices::input::ScanTiming m_noteScan;
    QString m_noteBeforeRun;

    QWidget *m_pnlFTP = nullptr;
    QWidget *m_pnlMethod = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnSubtract = nullptr;
    QLabel *m_lblMethod = nullptr;
    QLabel *m_lblHeader = nullptr;
    QWidget *m_pnlCalc = nullptr;
    QLineEdit *m_edtInput = nullptr;
    QLabel *m_lblPayBack = nullptr;
    QPushButton *m_btnDigits[10] = {};
    QPushButton *m_BtnComma = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnOk = nullptr;
    QLabel *m_lblNote = nullptr;
    QLineEdit *m_edtNote = nullptr;
    QFrame *m_ShapeNote = nullptr;
    QPushButton *m_BtnCommit = nullptr;
    QLabel *m_lblStatus = nullptr;
    QPushButton *m_btnConvertGiftCard = nullptr;
    QPushButton *m_btnPelicanBonus = nullptr;
    QPushButton *m_btnUpgrade = nullptr;
    QLineEdit *m_edtBarcode = nullptr;
    QTimer *m_TimerBarcode = nullptr;
    QTimer *m_TimerTimeOut = nullptr;
    QWidget *m_pnlResult = nullptr;
    QLabel *m_lblAction = nullptr;
    QLineEdit *m_edtTransaction = nullptr;
    QLabel *m_lblBalance = nullptr;
    QLineEdit *m_edtBalance = nullptr;
    QLabel *m_lbl_Sponsor = nullptr;
    QLineEdit *m_edtSponsor = nullptr;
};

} // namespace transactions
