// The main window's transaction form and receipts: the form's creation, what a lookup asks of it,
// the window as the form's host (status line, customer view after a booking, amount mode, the
// finished-booking slide-down), the receipt component at start-up and the receipt hand-over.
// The form's place is set with the card panels' (TfrmMainCards.cpp).
#include "TfrmMain.h"

#include "ChipSecurityCodes.h"
#include "ReceiptHandOverAdapter.h"

#include <CustomerPanel.h>
#include <FormatAmount.h>
#include <GiftCardPanel.h>
#include <ReplyList.h>
#include <ServiceBookingTransport.h>
#include <SpecialPanel.h>
#include <TfrmThermalPrinter.h>
#include <TfrmTicket.h>
#include <TfrmTransact.h>
#include <Trace.h>

#include <dialogs/ShowVeiled.h>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace terminal {
namespace {

constexpr QColor kNavy{0, 0, 128};

constexpr char16_t kDevelopmentTraceName[] = u"SWDebug.txt";

// On a developer workstation each booking's stamped block is written to the install root.
std::string developmentTraceFile()
{
    if (!qEnvironmentVariableIsSet("STAMPWISE_DEVELOPMENT"))
        return {};
    const QString root = QFileInfo(QStringLiteral("/opt")).isWritable() ? QStringLiteral("/opt") : QDir::homePath();
    return (root + QLatin1Char('/') + QString::fromUtf16(kDevelopmentTraceName)).toStdString();
}

transactions::BookingCard bookingCardFrom(const CardRecord &c, const TerminalSettings &s, bool masterCardLookup)
{
    transactions::BookingCard card;
    card.cardNumber = c.CardNumber;
    card.balance = c.Balance;
    card.cardType = c.CardType;
    card.previousCardType = c.PreviousCardType;
    card.customerId = c.HasNoCustomer ? 0 : c.CustomerId;
    card.parentCardNumber = c.ParentCardNumber;
    card.companyCardIndex = c.CompanyCardIndex;
    // Only a gift card reads its type (-2 when the reply has none); every other card books -1.
    card.giftCardTypeIndex = c.CardType == kGiftCard ? c.GiftCardTypeIndex : -1;
    card.totalSpent = c.TotalSum;
    card.masterCardLookup = masterCardLookup;
    card.customerPercentage = c.customer ? protocol::toIntDefault(c.customer->pointsPerUnit.toStdString(), 0) : 0;
    card.availablePoints = s.orgavailablepoints;
    return card;
}

template <typename W>
W *control(QWidget *root, const char *name)
{
    return root ? root->findChild<W *>(QString::fromLatin1(name)) : nullptr;
}

void setFieldText(QWidget *root, const char *name, const QString &text)
{
    if (auto *field = control<QLineEdit>(root, name))
        field->setText(text);
}

QString fieldText(QWidget *root, const char *name)
{
    const auto *field = control<QLineEdit>(root, name);
    return field ? field->text() : QString();
}

} // namespace

// ------------------------------------------------------------------ creation

void TfrmMain::buildTransactionForm(const StartupOutcome &outcome)
{
    if (m_transact || !outcome.deployment)
        return;
    const protocol::DeploymentConfig &deployment = *outcome.deployment;
    m_scramblerConstants = deployment.scrambler;

    // The receipt of a booking takes the holder's name from the card record of the lookup (the
    // lookup exists before the form and lives as long).
    m_receiptHandOver =
        std::make_shared<ReceiptHandOverAdapter>([this]() -> const CardRecord & { return m_flow->card(); });

    transactions::TransactEnvironment env;
    env.host = this;
    env.journal = openBookingJournal();
    env.transport = std::make_shared<transactions::ServiceBookingTransport>(deployment.serviceHost, outcome.client,
                                                                            m_settings.serviceTimeouts.bookingMs);
    env.receipt = m_receiptHandOver;
    env.clock = m_env.clock;
    env.scrambler = protocol::Scrambler(deployment.scrambler);
    env.formatAmount = moneyFormat();
    env.chipSecurityCode = [file = deployment.file](std::string_view projectCode) {
        return chipSecurityCode(file, projectCode);
    };
    env.chip = chipBookingReader(env.chipSecurityCode);
    env.developmentTraceFile = developmentTraceFile();
    addSpecialDialogs(env, outcome);
    if (auto gates = partnerGates())
        env.gates = std::move(gates);

    // Created after the card panels: their controls come first when the window is searched by name.
    m_transact = new transactions::TfrmTransact(std::move(env), m_client);
    m_transact->hide();

    m_lblCardHeader = new QLabel(m_client);
    m_lblCardHeader->setObjectName(QStringLiteral("lblCardHeader"));
    m_lblCardHeader->setTextFormat(Qt::PlainText);
    QFont headerFont = m_lblCardHeader->font();
    headerFont.setPointSize(12);
    headerFont.setBold(true);
    m_lblCardHeader->setFont(headerFont);
    QPalette headerPalette = m_lblCardHeader->palette();
    headerPalette.setColor(QPalette::WindowText, kNavy);
    m_lblCardHeader->setPalette(headerPalette);
    m_lblCardHeader->hide();

    m_btnPrintReceipt = new QPushButton(QString::fromUtf16(devices::kReprintCaption), m_client);
    m_btnPrintReceipt->setObjectName(QStringLiteral("btnPrintReceipt"));
    m_btnPrintReceipt->setFocusPolicy(Qt::NoFocus);
    m_btnPrintReceipt->hide();

    m_pnlLoading->raise();
    m_lblTimeout->raise();
}

transactions::FormatAmountFn TfrmMain::moneyFormat()
{
    // The negative form changes once a receipt has been printed.
    return [this](qint64 cents, bool withCurrency) {
        return formatCents(cents, {withCurrency ? m_amountFormat.currencyText : QString(), m_amountFormat.negative});
    };
}

void TfrmMain::createReceiptPrinter()
{
    protocol::Trace("TfrmThermalPrinter.Create");
    // Receipts write negatives with a leading minus, in the receipt's currency text.
    const AmountFormat receiptFormat{
        terminal::currencyText(m_settings.LanguageId, m_settings.CurrencySign, m_settings.ProjectCode, true),
        AmountFormat::Negative::LeadingMinus};
    devices::ThermalPrinterSetup setup{m_env.folder,
                                       protocol::Scrambler(m_scramblerConstants),
                                       m_settings.ProjectCode,
                                       m_settings.printer,
                                       m_settings.PrintCopies,
                                       m_settings.PrintA4,
                                       [receiptFormat](double units) { return FormatAmount(units, receiptFormat); }};

    m_receiptPrinter = std::make_unique<devices::TfrmThermalPrinter>(std::move(setup), m_env.printers);
    connect(m_receiptPrinter.get(), &devices::TfrmThermalPrinter::printStarted, this, &TfrmMain::receiptPrintStarted);
    if (m_btnPrintReceipt)
        m_receiptPrinter->setReprintButton(m_btnPrintReceipt);

    // A printer name holding a "/" is a PDF file (demonstrations and tests); any other name is
    // chosen among the installed printers, asking when it is not one of them.
    bool chosen = false;
    if (const devices::ReceiptPrinterChoice file{m_settings.printer}; file.isFile()) {
        QDir().mkpath(QFileInfo(file.name).absolutePath());
        m_receiptPrinter->setReceiptPrinter(file);
        chosen = true;
    } else {
        chosen = m_receiptPrinter->SelectReceiptPrinter();
    }
    if (m_receiptHandOver)
        m_receiptHandOver->setPrinter(chosen ? m_receiptPrinter.get() : nullptr);
}

void TfrmMain::openReceiptLayout(QWidget *over)
{
    devices::TfrmTicket ticket(m_env.folder, protocol::Scrambler(m_scramblerConstants), m_settings.LanguageId, this);
    framework::ShowVeiled(&ticket, over);
}

void TfrmMain::receiptPrintStarted()
{
    // From the first receipt on, negative amounts take the leading minus on screen too.
    if (m_amountFormat.negative == AmountFormat::Negative::LeadingMinus)
        return;
    m_amountFormat.negative = AmountFormat::Negative::LeadingMinus;
    if (m_flow)
        m_flow->setAmountFormat(m_amountFormat);
}

// ------------------------------------------------------------------ the lookup's hooks

void TfrmMain::openTransactionForm(const LookupDecision &decision)
{
    const FormMode mode = decision.form;
    m_requestedForm = mode;
    if (!m_transact)
        return;
    if (mode == FormMode::None) {
        m_transact->hide();
        m_screen.transactionFormEmbedded = false;
        return;
    }
    prepareTransactionFormForCard();
    auto *add = control<QPushButton>(m_transact, "btnAdd");
    auto *subtract = control<QPushButton>(m_transact, "btnSubtract");
    const bool directionsShown = mode == FormMode::Add || mode == FormMode::Subtract;
    add->setVisible(directionsShown && m_settings.terminalmaxpositive != 0);
    subtract->setVisible(directionsShown);
    if (mode == FormMode::Subtract || mode == FormMode::SubtractOnly) {
        // The direction label goes to the status line; the lookup's status stays.
        const QString status = m_lblStatus->text();
        const StatusColour colour = m_statusColour;
        m_transact->btnSubtractClick();
        setStatus(status, colour);
    }
    add->setEnabled(!decision.addDisabled);
    m_transact->findChild<QLabel *>(QStringLiteral("lblStatus"))->setText(m_transactionFormStatus);
    if (const auto header = m_flow->cardBalanceHeader(decision.outcome))
        setTransactionHeader({header, false, false});
    m_transact->offerGiftCardConversion(decision.buttons.conversion);
    m_transact->show();
    m_screen.transactionFormEmbedded = true;
}

void TfrmMain::prepareTransactionFormForCard()
{
    m_transact->ResetForCard(bookingCardFrom(m_flow->card(), m_settings, m_flow->workingForMasterCard()));
}

void TfrmMain::setTransactionFormStatus(const QString &text)
{
    m_transactionFormStatus = text;
    if (m_transact)
        m_transact->findChild<QLabel *>(QStringLiteral("lblStatus"))->setText(text);
}

void TfrmMain::setTransactionHeader(const RewardHeader &header)
{
    // The form's header line; where it carries the balance, the customer panel's balance label
    // empties.
    if (header.text) {
        m_transactionHeader = header.text;
        if (m_transact)
            m_transact->setHeader(*header.text);
    }
    if (header.emptyBalanceLabel && m_transact)
        if (auto *balance = control<QLabel>(m_pnlCustomer, "lblBalance"))
            balance->clear();
}

void TfrmMain::focusAmount()
{
    // The amount field takes the focus when the form shows it; the hidden input field otherwise.
    if (m_transact && m_transact->isVisible()) {
        auto *amount = control<QLineEdit>(m_transact, "edtInput");
        if (amount && amount->isVisible() && amount->isEnabled()) {
            amount->setFocus();
            return;
        }
    }
    if (m_settings.barcodeMode())
        focusCardInput();
}

void TfrmMain::resetTransactionForm()
{
    m_tmrTimeoutSlideDown->stop(); // a reset ends the wait after a finished booking
    m_amountMode = false;
    m_screen.transactionFormEmbedded = false;
    if (m_lblCardHeader) {
        m_lblCardHeader->clear();
        m_lblCardHeader->hide();
    }
    if (m_btnPrintReceipt)
        m_btnPrintReceipt->hide();
    if (!m_transact)
        return;
    // A booking that stopped half-way kept the form locked until now.
    m_transact->clearBusyMark();
    m_transact->ResetEntry();
    m_transact->hide();
    // The direction buttons as the terminal's limits allow them; the conversion button hidden.
    auto *add = control<QPushButton>(m_transact, "btnAdd");
    add->setVisible(m_settings.terminalmaxpositive != 0);
    add->setEnabled(m_settings.terminalmaxpositive != 0);
    auto *subtract = control<QPushButton>(m_transact, "btnSubtract");
    subtract->show();
    subtract->setEnabled(true);
    control<QWidget>(m_transact, "btnConvertGiftCard")->hide();
    m_transact->findChild<QLabel *>(QStringLiteral("lblStatus"))->clear();
}

// ------------------------------------------------------------------ keys

bool TfrmMain::amountModeKey(const QKeyEvent *event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The numeric pad's + and -, and Shift with the main keyboard's =/+ and - keys.
    const bool plus = (key == Qt::Key_Plus && (keypad || shift)) || (key == Qt::Key_Equal && shift);
    const bool minus = (key == Qt::Key_Minus && (keypad || shift)) || (key == Qt::Key_Underscore && shift);
    if (!plus && !minus)
        return false;
    // A hidden direction button (subtract-only cards, gift-card top-ups) is not pressed either.
    auto *button = control<QPushButton>(m_transact, plus ? "btnAdd" : "btnSubtract");
    if (button && button->isVisibleTo(m_transact) && button->isEnabled()) {
        if (plus)
            m_transact->btnAddClick();
        else
            m_transact->btnSubtractClick();
    }
    return true;
}

bool TfrmMain::escapeClearsAmount()
{
    if (!m_transact || !m_transact->isVisible())
        return false;
    const auto *amount = control<QLineEdit>(m_transact, "edtInput");
    const auto *commit = control<QPushButton>(m_transact, "BtnCommit");
    if (!amount || !amount->isVisible())
        return false;
    // A booking left locked (its outcome unknown, or stopped half-way) holds nothing to clear:
    // Escape cancels.
    if (m_transact->busy())
        return false;
    const transactions::AmountEntry &entry = m_transact->entry();
    const bool holdsValue = entry.text() != transactions::AmountEntry::emptyText(entry.mode());
    if (!holdsValue && !(commit && commit->isVisible()))
        return false;
    m_transact->btnClearClick();
    return true;
}

// ------------------------------------------------------------------ TransactHost

long long TfrmMain::employeeNumber() const
{
    return m_employeeNumber;
}

int TfrmMain::companyListIndex() const
{
    return 0; // the gift company list feature sets this
}

bool TfrmMain::printReceipts() const
{
    return m_receiptPrinterInUse && m_receiptPrinter && m_receiptPrinter->hasReceiptPrinter();
}

void TfrmMain::setMainStatus(const QString &text, transactions::TransactHost::StatusColour colour)
{
    setStatus(text, colour == transactions::TransactHost::StatusColour::Red ? StatusColour::Red : StatusColour::Navy);
}

QString TfrmMain::mainStatus() const
{
    return m_lblStatus->text();
}

transactions::MainFields TfrmMain::mainFields() const
{
    return {fieldText(m_pnlCustomer, "edtBalance"), fieldText(m_pnlCustomer, "edtNbrTransaction"),
            fieldText(m_pnlCustomer, "edtLastTransaction"), fieldText(m_pnlCustomer, "edtTotalSum")};
}

void TfrmMain::showBookedBalance(const QString &text)
{
    setFieldText(m_pnlCustomer, "edtBalance", text);
    setFieldText(m_pnlSpecial, "edtSpecialBalance", text);
    // The balance label: its hint ("Saldo", "Balance", ...) and the new balance.
    if (auto *label = control<QLabel>(m_pnlCustomer, "lblBalance")) {
        const QString hint = label->toolTip();
        label->setText(hint.isEmpty() ? text : hint + QStringLiteral(": ") + text);
    }
}

void TfrmMain::setTransactionCount(const QString &text)
{
    setFieldText(m_pnlCustomer, "edtNbrTransaction", text);
}

void TfrmMain::setLastTransaction(const QString &text)
{
    setFieldText(m_pnlCustomer, "edtLastTransaction", text);
}

void TfrmMain::setTotalSpent(long long cents, const QString &text)
{
    if (m_flow)
        m_flow->card().TotalSum = cents;
    setFieldText(m_pnlCustomer, "edtTotalSum", text);
}

void TfrmMain::setCardHeader(const QString &text)
{
    if (!m_lblCardHeader)
        return;
    m_lblCardHeader->setText(text);
    m_lblCardHeader->setVisible(!text.isEmpty());
}

void TfrmMain::setCredit(const QString &text)
{
    if (auto *credit = control<QLabel>(m_pnlGiftCard, "lblCredit"))
        credit->setText(text);
}

void TfrmMain::setAvailablePoints(int points, const std::optional<QString> &label)
{
    // The counter carries on from here for the next card.
    m_settings.orgavailablepoints = points;
    if (label) {
        m_lblAvailablePoints->setText(*label);
        arrangeClient();
    }
}

void TfrmMain::hideCompanyList()
{
    // The gift company list on the main form comes with the gift-card dialogs.
}

void TfrmMain::hideSaveLinkCancel()
{
    for (const char *name : {"btnSave", "btnLink", "btnCancelData"})
        if (auto *button = control<QWidget>(m_pnlCustomer, name))
            button->hide();
    m_screen.saveEnabled = false;
}

void TfrmMain::hideOnScreenKeyboard()
{
    setKeyboardShown(false);
}

void TfrmMain::setProductSubtractAvailable(bool available)
{
    // The product-scan panel's subtract button comes with the product scanner.
    Q_UNUSED(available);
}

void TfrmMain::setAmountMode(bool on)
{
    m_amountMode = on;
}

void TfrmMain::bookingFinished(bool applyProjectRules, bool restartCardInput)
{
    keepCombinedBalanceCurrent();
    m_rulesStartedIdleTimer = false;
    // The rules' own automatic booking does not run the rules again.
    if (applyProjectRules && !m_rulesBooking)
        ApplyProjectRules();
    if (restartCardInput)
        readNextCard();
    // The rules may have set their own wait before idle.
    if (!m_rulesStartedIdleTimer)
        startFinishedBookingTimer();
}

void TfrmMain::readNextCard()
{
    // The keyboard hook starts afresh when it runs; the hidden input field waits for the next card.
    if (keyboardHookRunning()) {
        stopKeyboardHook();
        startKeyboardHook();
    }
    focusCardInput();
}

} // namespace terminal
