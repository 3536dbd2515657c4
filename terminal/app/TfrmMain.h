#pragma once

#include "StartupSequence.h"
#include "TerminalSettings.h"

#include <CardLookupFlow.h>
#include <LookupDecision.h>
#include <ProjectLayout.h>
#include <RewardHeader.h>

#include <Clock.h>
#include <InactivityTimeout.h>
#include <MainScreenState.h>
#include <ProgramError.h>
#include <SerialPortCatalog.h>
#include <ServiceGesture.h>
#include <SlideMachine.h>

#include <DotMatrix.h>
#include <ProjectRulesDecision.h>

#include <AmountFormat.h>
#include <BookingFlow.h>
#include <CardInputModes.h>
#include <TransactHost.h>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScreen;
class QTimer;
class QToolButton;

namespace devices {
namespace input {
class KeyboardHookDevice;
class KeyInput;
struct ScanAction;
class VoucherHandling;
} // namespace input
class CommandRunner;
class PrinterCatalog;
class TfrmThermalPrinter;
class CardPrintingControl;
class PhotoPanelControl;
namespace camera {
class FrameSource;
}
} // namespace devices

namespace devices {
class ChipCardReader;
class ChipConnection;
} // namespace devices

namespace messenger {
class CameraReaderControl;
class ReaderLauncher;
} // namespace messenger
namespace transactions::cards {
class CardsController;
}

namespace transactions {
class BookingJournal;
class ChipReader;
class JournalNotices;
class TfrmTransact;
} // namespace transactions

namespace framework {
class TPFade;
class TPWindowBar;
} // namespace framework

namespace projects {
class CasinoPanel;
}

namespace customers {
class CustomerRecords;
struct CustomerForm;
struct SearchKeyboard;
} // namespace customers

namespace transactions {
struct TransactEnvironment;
}

namespace terminal {

class CustomerPanel;
class CustomerSearch;
class GiftCardPanel;
class OnScreenKeyboard;
class ReceiptHandOverAdapter;
class SpecialPanel;
class MainWindowChipHost;
class MainWindowCardsHost;
class TfrmMain;
class VehiclePanel;
class MainWindowPartners;
class MainWindowMail;

// What the main window needs from outside; tests replace the parts they drive.
struct MainWindowEnvironment {
    explicit MainWindowEnvironment(ProgramFolder programFolder) : folder(std::move(programFolder)) {}

    ProgramFolder folder;
    // Start-up stage 1, first steps: deployment file, connectivity test, settings.
    std::function<StartupOutcome()> startup;
    std::shared_ptr<const mainloop::Clock> clock = std::make_shared<mainloop::SystemClock>();
    // Ends the program with an exit code; QCoreApplication::exit when empty.
    std::function<void(int)> endProgram;
    // The serial ports the settings dialog offers; the workstation's when empty.
    std::shared_ptr<const SerialPortCatalog> serialPorts;
    // Picks a picture file for the idle-screen logo; a file dialog when empty. Empty: cancelled.
    std::function<QString(QWidget *)> chooseLogoFile;
    // The employee log-in at start-up; true when confirmed. Runs only where the settings ask
    // for it; the log-in dialog (TfrmLogin) when empty.
    std::function<bool(TfrmMain &)> employeeLogin;
    // The customer display's connection; its serial port when empty.
    std::function<std::unique_ptr<projects::DisplayPort>()> displayPort;
    // Ends the camera reader's processes at program end; those of this user by /proc when empty.
    std::function<void()> endCameraReader;
    // The printers the receipt printer is chosen from; the print system's when empty.
    std::shared_ptr<const devices::PrinterCatalog> printers;
    // Runs the print system's commands (the default printer); programs are started when empty.
    std::shared_ptr<devices::CommandRunner> printCommands;
    // The keyboard hook; libKeyboardHook.so beside the program when empty.
    std::shared_ptr<devices::input::KeyboardHookDevice> keyboardHook;
    // The photo panel's camera; the capture device (or STAMPWISE_PHOTO_SOURCE's file) when empty.
    std::function<std::unique_ptr<devices::camera::FrameSource>()> photoCamera;
    // The chip reader's PC/SC connections; pcsc-lite when empty.
    std::function<std::unique_ptr<devices::ChipConnection>()> chipConnection;
    // The camera reader's process; "lensreader" beside the program when empty. Tests also give
    // the name it listens under ("Scanner" when empty).
    std::function<std::unique_ptr<messenger::ReaderLauncher>()> readerLauncher;
    QString cameraReaderName;
    // The single-instance guard could not listen (another user owns the socket folder, say): the
    // status line says so once start-up is done.
    bool singleInstanceOff = false;
};

// The terminal's main window ("frmMain"). It covers the work area of one monitor; while no
// card is handled it waits slid down below the screen and slides up for the work.
//
// Start-up runs once after the window is shown: the start timer (connectivity test, settings,
// settings dialog) and half a second later the blend timer (clock, logo, card input).
//
// Later features extend it in these places, never with second versions of them:
//  - Reset(): the ONE reset of the main screen back to idle. Every panel adds its own clearing
//    to Reset() itself; nothing else resets the screen.
//  - cardDataReceived(): card text from keys (wedge readers into the hidden field edtDummy, the
//    keyboard hook, the camera reader), handed over one key-input period after the last key.
//  - screenState(): the flags of panels and dialogs that the slide, time-out and gesture rules
//    look at; set them where the panels open and close, then call updateTimeoutTimer().
//  - setStatus()/showRefusal()/showSuccess(): the status line; showLoading()/hideLoading()
//    around every service call.
//
// The card lookup (CardLookupFlow) is created once the settings are known; the window is its
// host: it resets, shows the loading panel and the status line, and carries out the lookup's
// decision (panels' flags, transaction form, reward header, keyboard, focus).
//
// The transaction form (TfrmTransact) is created with the card lookup and lives until the end;
// the window is its host too (status line, customer view after a booking, amount mode, the
// finished-booking slide-down). The receipt component (TfrmThermalPrinter) is created at
// start-up when the settings dialog leaves receipts on.
class TfrmMain : public QWidget, public CardLookupHost, public transactions::TransactHost {
    Q_OBJECT

public:
    enum class StatusColour { Navy, Red };

    // Pixel offsets of the main screen.
    static constexpr int kKeyboardLeft = 8;
    static constexpr int kKeyboardAboveBottom = 430;
    static constexpr int kLogoAboveCentre = 72;
    static constexpr int kSlideUpNearTop = 100;   // another instance: slide up when further down
    static constexpr int kMinimiseCancels = 30;   // minimise at most this far down cancels

    explicit TfrmMain(MainWindowEnvironment env, QWidget *parent = nullptr);
    ~TfrmMain() override;

    const TerminalSettings &settings() const override { return m_settings; }
    TerminalSettings &settings() { return m_settings; }
    mainloop::MainScreenState &screenState() { return m_screen; }
    const mainloop::MainScreenState &screenState() const { return m_screen; }
    const ProgramFolder &folder() const { return m_env.folder; }
    // On when the settings dialog left receipt printing on at start-up.
    bool receiptPrinterInUse() const { return m_receiptPrinterInUse; }
    // The receipt component; nothing while receipts are off.
    devices::TfrmThermalPrinter *receiptPrinter() const { return m_receiptPrinter.get(); }
    // The transaction form; nothing until start-up has the deployment.
    transactions::TfrmTransact *transactionForm() const { return m_transact; }
    // Money as the screen writes it now (currency text, negative form).
    const AmountFormat &amountFormat() const { return m_amountFormat; }
    // "€ " for languages 0, 1, 4, 5, 6; the CurrencySign setting and a blank when it is set.
    QString currencyText() const;

    // --- The main screen
    void Reset();
    // Cancel button, Escape, a minimise while shown: reset and slide down.
    void Cancel();
    // Chip-card mode: the card was taken out.
    void CardRemoved();

    void setStatus(const QString &text, StatusColour colour);
    // A refusal: red status line and the sound "dialog". A success: navy.
    void showRefusal(const QString &text);
    void showSuccess(const QString &text);
    void clearStatus();

    // The loading panel around a service call; showing it repaints the window once. Without a
    // text it shows the language's "Loading...".
    void showLoading(const QString &text = QString());
    void hideLoading();

    // --- Card lookup
    // Nothing until start-up has the deployment (the service host and the scrambler).
    CardLookupFlow *cardLookup() { return m_flow.get(); }
    const CardLookupFlow *cardLookup() const { return m_flow.get(); }
    // What the last lookup asked of the transaction form (also without a form, when start-up had
    // no deployment). Cleared by Reset().
    FormMode requestedFormMode() const { return m_requestedForm; }
    const QString &transactionFormStatus() const { return m_transactionFormStatus; }
    const std::optional<QString> &transactionHeader() const { return m_transactionHeader; }
    const QString &requestedPhotoFile() const { return m_requestedPhoto; }

    // CardLookupHost
    void resetScreen() override;
    void beginServiceCall(const QString &loadingText) override;
    void endServiceCall() override;
    void showStatus(const std::optional<QString> &text, std::optional<terminal::StatusColour> colour,
                    bool toTransactionForm) override;
    void applyDecision(const LookupDecision &decision) override;
    bool lookupMayStart() override;

    // TransactHost (settings() above serves both hosts)
    long long employeeNumber() const override;
    int companyListIndex() const override;
    bool printReceipts() const override;
    void setMainStatus(const QString &text, transactions::TransactHost::StatusColour colour) override;
    QString mainStatus() const override;
    transactions::MainFields mainFields() const override;
    void showBookedBalance(const QString &text) override;
    void setTransactionCount(const QString &text) override;
    void setLastTransaction(const QString &text) override;
    void setTotalSpent(long long cents, const QString &text) override;
    void setCardHeader(const QString &text) override;
    void setCredit(const QString &text) override;
    void setAvailablePoints(int points, const std::optional<QString> &label) override;
    void showGiftCardChoice(const QString &kind, const QString &company, const QString &note) override;
    void hideCompanyList() override;
    void setDataChanged(bool changed) override;
    void setCustomerEditMode(bool on) override;
    void hideSaveLinkCancel() override;
    void hideOnScreenKeyboard() override;
    void setProductSubtractAvailable(bool available) override;
    void setAmountMode(bool on) override;
    void bookingFinished(bool applyProjectRules, bool restartCardInput) override;
    void readNextCard() override;
    bool amountMode() const { return m_amountMode; }

    // --- Sliding
    void startSlideUp();
    void startSlideDown();
    int slideTop() const { return m_slide.top(); }
    mainloop::SlideMachine::State slideState() const { return m_slide.state(); }
    // After a finished booking: reset and slide down five seconds later.
    void startFinishedBookingTimer();

    // --- Messages from outside
    // Another terminal instance started: come up unless the log-in dialog is open.
    void anotherInstanceStarted();
    // Wake-up message 50681: a window out of view slides up.
    void wakeUp();

    // --- Time-out
    // Starts or stops the time-out timer by the settings and the screen state.
    void updateTimeoutTimer();

    // --- On-screen keyboard
    void setKeyboardShown(bool shown);
    bool keyboardChosen() const { return m_keyboardChosen; }
    // Shows the keyboard when the station chose it (ShowKeyboard); new-customer registration.
    void showKeyboardIfChosen();

    // --- Ending
    // The yes/no question of the window bar's Exit; true when the user confirmed.
    bool confirmExit();
    // Program end: camera reader processes ended, keyboard state written. Runs once.
    void ProgramEnd();
    // The handler of unexpected errors for this terminal's project and camera reader.
    mainloop::ProgramErrorHandler programErrorHandler() const;

    // The caption application of the current language (one place for all captions).
    void applyTranslations();

    // The customer display while one is used (gUseDisplay), else nothing. The casino rules
    // show balances on it (ShowBalance).
    projects::DotMatrix *customerDisplay() const { return m_settings.gUseDisplay ? m_display.get() : nullptr; }
    // --- Card input from keys (TfrmMainKeys.cpp)
    // A key of a wedge reader, the keyboard hook or the camera reader.
    void KeyDownWithTimer(int keyCode);
    // The keyboard hook; screens that read keys themselves stop it and start it again after.
    void startKeyboardHook();
    void stopKeyboardHook();
    bool keyboardHookRunning() const;
    // Keyboard mode: cards arrive as keys (reader type 2); otherwise chip cards.
    bool keyboardMode() const { return m_settings.barcodeMode(); }
    // The scan card dialog over this window (merging, referrals): the scanned code, or nothing
    // when cancelled. The keyboard hook pauses meanwhile, so the card is not looked up as well.
    std::optional<QString> scanCard(const QString &caption, bool secondTestCode = false);
    // Scanned codes that are no card: the voucher feature's check and screen.
    void setVoucherHandling(std::shared_ptr<devices::input::VoucherHandling> vouchers);
    // --- Chip-card mode (TfrmMainChip.cpp): the reader starts at the end of start-up and on the
    // switch to chip mode.
    void startChipReader();
    devices::ChipCardReader *chipReader();
    // --- Camera mode (TfrmMainCamera.cpp): the reader starts at the end of start-up.
    void startCameraReader();
    messenger::CameraReaderControl *cameraReader() const { return m_camera; }

Q_SIGNALS:
    // Card text from the hidden input field: after Enter or the key-input gap.
    void cardDataReceived(const QString &cardData);
    // The hand-lookup button (or Enter in its fields).
    void handLookupRequested(const QString &cardNumber, const QString &projectCode);
    // The reset button: the point-of-sale receiver resumes.
    void resetButtonPressed();
    // Start-up finished its second stage: card input is open.
    void startupFinished();
    // The program ends: devices (chip reader, keyboard hook, display) are released.
    void programEnding();
    // The card-type switch changed the reader: chip mode starts the chip-card reader.
    void cardReaderModeSwitched(bool chipMode);
    // The window arrived at the top of the screen after a slide.
    void slidUp();
    // The cancel button (or Escape) ended the work on a card.
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Construction (TfrmMain.cpp)
    void buildWindowBar();
    void buildClientArea();
    void buildFooter();
    void buildTimers();
    void arrangeClient();
    QTimer *makeTimer(const char *name, int interval, bool singleShot);
    void endProgram(int exitCode);

    // Start-up (TfrmMainStartup.cpp)
    void startupStage1();
    void startupStage2();
    void applySettings();
    void runSettingsDialog();
    void placeOnMonitor(int index);
    void loadLogo(const QString &file);
    void placeLogo();

    // Employee log-in (TfrmMainLogin.cpp): true when confirmed.
    bool runEmployeeLogin(const StartupOutcome &outcome);
    // After the log-in changed the language: settings again, the language kept.
    void reapplySettings(const StartupOutcome &outcome);

    // Customer display (TfrmMainDisplay.cpp): opens gDisplayPort; the welcome text.
    void openCustomerDisplay();
    void showDisplayWelcome();

    // Card lookup and its panels (TfrmMainCards.cpp)
    void buildCardPanels();
    void buildCardLookup(const StartupOutcome &outcome);
    void applyFooterLayout(const ProjectLayout &layout);
    void placeCardPanels();
    void placeTransactionForm(bool besideGiftCard, bool besideSpecial);
    void handleCardData(const QString &cardData);
    void handLookup(const QString &cardNumber, const QString &projectCode);
    // The photo panel (TfrmMainPhoto.cpp): shown after a lookup that asks for it.
    void showPhoto(const QString &photoFile);
    bool customerBeingEdited() const;
    void resetPhoto();
    void afterCardSteps(const LookupDecision &decision);
    // Project rules after a card and after a booking (TfrmMainRules.cpp): true when the
    // transaction form may show.
    bool ApplyProjectRules();
    void buildCasinoPanel();
    void hideCasinoPanel();
    projects::RulesInput rulesInput() const;
    void showGreeting(const projects::GreetingPanel &panel);
    void refuseByRules(const projects::Refusal &refusal);
    void casinoVisit(const projects::CasinoVisit &visit, bool existingCustomer);
    // The outcome of the booking; nothing when it was not made (its checks refused the value).
    std::optional<transactions::BookingOutcome> bookAutomatically(const QString &entry);
    void keepCombinedBalanceCurrent();
    void startIdleAfter(int ms);
    // Customer records (TfrmMainCustomers.cpp)
    std::unique_ptr<CustomerSearch> makeCustomerSearch(const StartupOutcome &outcome);
    customers::SearchKeyboard searchKeyboard();
    void buildCustomerRecords(const StartupOutcome &outcome);
    void placeCustomerButtons();
    void customersAfterLookup(const LookupDecision &decision);
    // App data, the mails and the special booking dialogs (TfrmMainAppData.cpp)
    void buildAppData(const StartupOutcome &outcome);
    void addSpecialDialogs(transactions::TransactEnvironment &env, const StartupOutcome &outcome);
    void appDataAfterLookup(const LookupDecision &decision);
    bool sendWelcomeMailIfDue(const customers::CustomerForm &form);
    friend class MainWindowMail;
    // The transaction form with its card header row, as the panels are placed around it.
    QSize transactionFormSize() const;

    // Transaction form and receipts (TfrmMainTransact.cpp)
    void buildTransactionForm(const StartupOutcome &outcome);
    // What the lookup asks of the form: open it for the card in the decision's mode (ResetForCard),
    // its status line, a gift or special card's balance in its header, the gift-card conversion
    // button; then its reward header (the customer panel's balance label empties where the header
    // carries the balance), the focus in its amount field.
    void openTransactionForm(const LookupDecision &decision);
    // ResetForCard with the card on screen.
    void prepareTransactionFormForCard();
    void setTransactionFormStatus(const QString &text);
    void setTransactionHeader(const RewardHeader &header);
    void focusAmount();
    void resetTransactionForm();
    void createReceiptPrinter();
    void openReceiptLayout(QWidget *over);
    void receiptPrintStarted();
    // The amount mode's keys: plus and minus press the direction buttons. True when taken.
    bool amountModeKey(const QKeyEvent *event);
    // Escape clears the amount field while it shows a value; true when it did.
    bool escapeClearsAmount();
    // Money in cents as the screen writes it at the moment of the call.
    transactions::FormatAmountFn moneyFormat();

    // Book's chip reader over the window's reader connection (TfrmMainChip.cpp).
    using ChipSecurityCodeFn = std::function<std::string(std::string_view projectCode)>;
    std::shared_ptr<transactions::ChipReader> chipBookingReader(ChipSecurityCodeFn securityCode);
    void readerButtonClicked();
    friend class MainWindowChipHost;

    // Partners (TfrmMainPartners.cpp): till amounts, deposit machine, messaging gate, vehicle
    // data, product scan.
    void buildPartners(const StartupOutcome &outcome);
    std::shared_ptr<transactions::PartnerGates> partnerGates() const;
    void startPosReceiver();
    void partnersAfterLookup(const LookupDecision &decision);
    void partnersAfterCard(const LookupDecision &decision);
    void resetPartners();
    friend class MainWindowPartners;
    // Vouchers, gift card conversion and card transfer (TfrmMainGiftCards.cpp).
    void buildVouchersAndGiftCards(const StartupOutcome &outcome);
    void offerCardTransfer();
    bool cardTransferOpen() const;
    friend class MainWindowCardsHost;

    // The booking journal (TfrmMainJournal.cpp), opened with the transaction form.
    std::shared_ptr<transactions::BookingJournal> openBookingJournal();

    // Slides, minimise, wake (TfrmMainSlide.cpp)
    void slideUpTick();
    void slideDownTick();
    void moveToSlideTop();
    void minimiseRequested();
    void restoreTimerFired();
    void forceForeground();
    void fadeInLogo();
    void fadeOutLogo();
    QRect workArea() const;

    // Keys, gesture, card input, clock (TfrmMainInput.cpp)
    bool handleKeyPress(QWidget *receiver, QKeyEvent *event);
    void handleMousePress(QObject *watched);
    void applyGesture(mainloop::ServiceGesture::Action action);
    void setLookupFieldsShown(bool shown);
    void clockTick();
    void fitBar();
    int barButtonsLeft() const;
    void timeoutTick();
    void activity();

    // Card input from keys (TfrmMainKeys.cpp)
    void buildKeyInput();
    void configureKeyInput();
    void startCardInput();
    bool dummyKeyPressed(const QKeyEvent *event);
    // A collected code (keys, the hook, the camera reader) classified and carried out.
    void carryOutCode(const QString &code);
    void carryOutScan(const devices::input::ScanAction &action);
    void switchCardType();
    void focusCardInput();

    // Card printing (TfrmMainPrinting.cpp)
    void buildPrinting();

    // About box (TfrmMainAbout.cpp)
    void buildAboutButton();
    void showAbout();

    // Buttons (TfrmMainButtons.cpp)
    void resetButtonClicked();
    void timeoutButtonClicked();
    void soundButtonClicked();
    void monitorButtonClicked();
    void keyboardButtonClicked();
    void imageButtonClicked();
    void updateSoundHint();
    void showWriteError(const WriteResult &written);
    void focusAfterKeyboard();

    MainWindowEnvironment m_env;
    TerminalSettings m_settings;
    mainloop::MainScreenState m_screen;
    mainloop::SlideMachine m_slide;
    mainloop::InactivityTimer m_inactivity;
    mainloop::ServiceGesture m_gesture;
    QPointer<QScreen> m_monitor;

    framework::TPWindowBar *m_bar = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblClock = nullptr;
    QToolButton *m_btnImage = nullptr;
    QWidget *m_client = nullptr;
    QLabel *m_lblStatus = nullptr;
    QPlainTextEdit *m_edtDummy = nullptr;
    QLineEdit *m_edtCardNumber = nullptr;
    QLineEdit *m_edtProjectCode = nullptr;
    QPushButton *m_btnLookup = nullptr;
    framework::TPFade *m_imgLogo = nullptr;
    framework::TPFade *m_imgLinden = nullptr;
    framework::TPFade *m_imgBrand2 = nullptr;
    QWidget *m_pnlLoading = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnReset = nullptr;
    QLabel *m_lblTimeout = nullptr;
    QWidget *m_footer = nullptr;
    QToolButton *m_btnTimeout = nullptr;
    QToolButton *m_btnSound = nullptr;
    QToolButton *m_btnMonitor = nullptr;
    QToolButton *m_btnKeyboard = nullptr;
    QToolButton *m_btnSwitchCardType = nullptr;
    QLabel *m_lblAvailablePoints = nullptr;
    framework::TPFade *m_imgProjectBrand = nullptr;
    OnScreenKeyboard *m_pnlKeyboard = nullptr;

    // The card panels and the lookup that fills them. The search outlives the flow.
    CustomerPanel *m_pnlCustomer = nullptr;
    GiftCardPanel *m_pnlGiftCard = nullptr;
    SpecialPanel *m_pnlSpecial = nullptr;
    VehiclePanel *m_pnlVehicle = nullptr;
    std::unique_ptr<CustomerSearch> m_search;
    // Editor, linking, merge and referral; a child of the customer panel.
    customers::CustomerRecords *m_customers = nullptr;
    std::shared_ptr<MainWindowMail> m_mail; // complete where it is made
    std::unique_ptr<CardLookupFlow> m_flow;
    AmountFormat m_amountFormat;

    // The transaction form (a child of the client area) and the receipt component.
    transactions::TfrmTransact *m_transact = nullptr;
    std::shared_ptr<ReceiptHandOverAdapter> m_receiptHandOver;
    std::unique_ptr<devices::TfrmThermalPrinter> m_receiptPrinter;
    std::unique_ptr<devices::CardPrintingControl> m_printing;
    std::unique_ptr<devices::PhotoPanelControl> m_photo; // projects that keep photos, from the first lookup
    std::unique_ptr<transactions::JournalNotices> m_journal;
    std::unique_ptr<projects::DotMatrix> m_display;
    long long m_employeeNumber = 0; // the logged-in employee, sent with every booking
    devices::input::KeyInput *m_keyInput = nullptr;
    std::shared_ptr<devices::input::VoucherHandling> m_vouchers;
    devices::input::CardReaderSwitch m_readerSwitch{-1};
    QLabel *m_lblCardHeader = nullptr;
    QPushButton *m_btnPrintReceipt = nullptr;
    protocol::ScramblerConstants m_scramblerConstants{};
    bool m_amountMode = false;
    FormMode m_requestedForm = FormMode::None;
    QString m_transactionFormStatus;
    std::optional<QString> m_transactionHeader;
    QString m_requestedPhoto;
    StatusColour m_statusColour = StatusColour::Navy;

    // The project rules: the greeting panel, what they keep between calls, and whether their own
    // automatic booking is running (its finish does not run the rules again).
    projects::CasinoPanel *m_pnlCasino = nullptr;
    projects::RulesState m_rulesState;
    bool m_rulesBooking = false;
    bool m_rulesStartedIdleTimer = false;

    // The chip reader uses its host: the host is declared first and outlives it.
    std::shared_ptr<MainWindowChipHost> m_chipHost; // shared: complete where it is made
    std::shared_ptr<MainWindowPartners> m_partners;  // shared: complete where it is made
    std::shared_ptr<devices::ChipCardReader> m_chipReader;
    // The card the inserted chip's lookup asked for, until the chip is taken out: only that card
    // is offered the card transfer.
    std::optional<long long> m_chipLookupCard;
    ChipSecurityCodeFn m_chipSecurityCode;
    QToolButton *m_btnReader = nullptr;
    messenger::CameraReaderControl *m_camera = nullptr;
    QToolButton *m_btnKillCam = nullptr;
    std::shared_ptr<transactions::cards::CardsController> m_cards; // shared: complete where it is made

    QTimer *m_tmrStart = nullptr;
    QTimer *m_tmrBlend = nullptr;
    QTimer *m_tmrClock = nullptr;
    QTimer *m_tmrSlideUp = nullptr;
    QTimer *m_tmrSlideDown = nullptr;
    QTimer *m_tmrTimeout = nullptr;
    QTimer *m_tmrTimeoutSlideDown = nullptr;
    QTimer *m_tmrRestore = nullptr;

    int m_keyboardLeft = kKeyboardLeft; // remembered while the keyboard is parked off screen
    bool m_keyboardParked = false;
    bool m_keyboardChosen = false;
    bool m_logoShown = false;
    bool m_justRestored = false;
    bool m_receiptPrinterInUse = false;
    bool m_started = false;
    bool m_ending = false;
    bool m_ended = false;
    bool m_inDestructor = false;
};

} // namespace terminal
