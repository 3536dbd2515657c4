// Card input from keys on the main window: the hidden field edtDummy, the key-input timer's
// collected codes carried out (card data, lookups, the project message, vouchers), the keyboard
// hook and the card-type switch. The rules live in devices/input.
#include "TfrmMain.h"

#include <KeyInput.h>
#include <ProjectDeviations.h>
#include <ScanDispatch.h>
#include <TextFieldFocus.h>
#include <TfrmScanner.h>
#include <Trace.h>

#include <calls/ServiceCallWait.h>
#include <dialogs/TPDialog.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace terminal {
namespace {

// Off screen to the left: it holds the focus, the staff never see it.
constexpr QRect kDummyPlace(-500, 0, 100, 24);

} // namespace

void TfrmMain::buildKeyInput()
{
    // Wedge readers type the card number here; it holds the focus while the terminal waits.
    m_edtDummy = new QPlainTextEdit(m_client);
    m_edtDummy->setObjectName(QStringLiteral("edtDummy"));
    m_edtDummy->setTabChangesFocus(true);
    m_edtDummy->setGeometry(kDummyPlace);

    m_keyInput = new devices::input::KeyInput(this);
    if (m_env.keyboardHook)
        m_keyInput->setHookDevice(m_env.keyboardHook);
    // The staff's own typing into a field of this terminal (a mobile number in the customer
    // form) is never a card; the hidden card field is no such field.
    m_keyInput->setOwnFieldEdited([this] {
        const QWidget *focus = QApplication::focusWidget();
        return focus && focus != m_edtDummy && devices::input::editsText(focus)
            && devices::input::belongsTo(focus, this);
    });
    m_vouchers = std::make_shared<devices::input::VoucherHandling>();
    connect(m_keyInput, &devices::input::KeyInput::codeCollected, this, &TfrmMain::carryOutCode);
    connect(this, &TfrmMain::programEnding, this, [this] { m_keyInput->stopHook(); });
    // The card-type switch to chip mode starts the chip card reader.
    connect(this, &TfrmMain::cardReaderModeSwitched, this, [this](bool chipMode) {
        if (chipMode)
            startChipReader();
    });
}

void TfrmMain::configureKeyInput()
{
    m_keyInput->configure(m_settings.ProjectCode, m_settings.OrganizationId,
                          transactions::terminalNumber(m_settings.TerminalCode), m_settings.KeyInputTimeout);
    m_readerSwitch = devices::input::CardReaderSwitch(m_settings.cardreadertype);
    m_btnSwitchCardType->setToolTip(devices::input::switchCardTypeHint(keyboardMode(), m_settings.LanguageId));
}

void TfrmMain::startCardInput()
{
    if (devices::input::hookStartsAtStartup(m_settings)) {
        protocol::Trace("TfrmHook.Create");
        startKeyboardHook();
    }
    if (keyboardMode()) {
        m_edtDummy->setEnabled(true);
        m_edtDummy->setFocus();
    }
}

void TfrmMain::KeyDownWithTimer(int keyCode)
{
    m_keyInput->KeyDownWithTimer(keyCode);
}

bool TfrmMain::dummyKeyPressed(const QKeyEvent *event)
{
    const bool passes = devices::input::dummyFieldPassesKeys({
        .productScanShown = m_screen.productScanShown,
        .cameraMode = m_settings.CamScanner,
        .hookRunning = m_keyInput->hookRunning(),
    });
    if (passes)
        KeyDownWithTimer(devices::input::keyCodeOf(event->key(), event->text()));
    return true;
}

void TfrmMain::carryOutCode(const QString &code)
{
    carryOutScan(devices::input::dispatchScan(code, {m_settings.ProjectCode, m_settings.LanguageId},
                                              m_flow ? m_flow->barcodes() : BarcodeHelper({}, {}), *m_vouchers));
}

void TfrmMain::carryOutScan(const devices::input::ScanAction &action)
{
    using Kind = devices::input::ScanAction::Kind;
    if (action.kind == Kind::TooShort)
        return;
    // A code complete while a service call waits is carried out after that call.
    if (framework::deferredUntilServiceCallEnds(this, [this, action] { carryOutScan(action); }))
        return;
    protocol::Trace("scannedBarcode: " + action.code.toStdString());
    switch (action.kind) {
    case Kind::CardDataReceived:
        Q_EMIT cardDataReceived(action.code);
        break;
    case Kind::LookupCard:
        if (m_flow)
            m_flow->LookupCard(action.lookup.projectCode, action.lookup.cardNumber, action.lookup.cardCode);
        break;
    case Kind::ProjectInvalid:
        framework::TPDialog::Message(action.message);
        break;
    case Kind::Voucher:
        m_vouchers->handleVoucher(action.code);
        break;
    case Kind::TooShort:
    case Kind::Ignore:
        break;
    }
}

std::optional<QString> TfrmMain::scanCard(const QString &caption, bool secondTestCode)
{
    const bool hookWasRunning = keyboardHookRunning();
    if (hookWasRunning)
        stopKeyboardHook();
    m_screen.scannerDialogShown = true;
    const std::optional<QString> code = devices::input::TfrmScanner::scanCard(this, caption, secondTestCode);
    m_screen.scannerDialogShown = false;
    if (hookWasRunning)
        startKeyboardHook();
    return code;
}

void TfrmMain::setVoucherHandling(std::shared_ptr<devices::input::VoucherHandling> vouchers)
{
    m_vouchers = vouchers ? std::move(vouchers) : std::make_shared<devices::input::VoucherHandling>();
}

void TfrmMain::startKeyboardHook()
{
    using Result = devices::input::KeyboardHookDevice::StartResult;
    const Result result = m_keyInput->startHook();
    if (result == Result::Started)
        return;
    // Without the hook the terminal reads the cards typed into its own window.
    protocol::Trace("Keyboard hook not started");
    setStatus(devices::input::hookUnavailableStatus(m_settings.LanguageId), StatusColour::Red);
}

void TfrmMain::stopKeyboardHook()
{
    m_keyInput->stopHook();
}

bool TfrmMain::keyboardHookRunning() const
{
    return m_keyInput->hookRunning();
}

void TfrmMain::switchCardType()
{
    m_settings.cardreadertype = m_readerSwitch.switched(m_settings.cardreadertype);
    m_btnSwitchCardType->setToolTip(devices::input::switchCardTypeHint(keyboardMode(), m_settings.LanguageId));
    if (keyboardMode()) {
        m_edtDummy->setEnabled(true);
        focusCardInput();
    }
    Q_EMIT cardReaderModeSwitched(!keyboardMode());
}

void TfrmMain::focusCardInput()
{
    m_edtDummy->setFocus();
}

} // namespace terminal
