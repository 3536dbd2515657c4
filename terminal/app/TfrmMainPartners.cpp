// The main window's partners: the till's amounts (TProfXReceiver, ApplyPendingAmount,
// ReturnToTill, the waiting screen), the deposit machine's sync before a lookup and deduction
// before a subtraction, the messaging programme's gate and mobile number, the vehicle query and
// the product scan. The rules live in projects/partners; this file only carries them out.
#include "TfrmMain.h"

#include <CustomerPanel.h>
#include <CustomerRecords.h>
#include <LookupTexts.h>
#include <VehiclePanel.h>

#include <PartnerServices.h>
#include <KolibriRules.h>
#include <ProductScan.h>
#include <ProductScanFlow.h>
#include <ProfXTexts.h>
#include <ScanProductPanel.h>
#include <TProfXReceiver.h>
#include <TfrmAutomotive.h>

#include <TfrmKeyPad.h>
#include <TfrmTransact.h>

#include <Trace.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmNewItem.h>
#include <fade/TPFade.h>
#include <frame/ModalResult.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace terminal {
namespace {

namespace partners = projects::partners;

constexpr int kScanPanelGap = 10;

QLineEdit *fieldOf(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
}

QString textOf(QWidget *parent, const char *name)
{
    const QLineEdit *field = fieldOf(parent, name);
    return field ? field->text() : QString();
}

} // namespace

// What the partners keep between events; the window's own state stays in TfrmMain.
class MainWindowPartners final : public transactions::PartnerGates {
public:
    MainWindowPartners(TfrmMain &window, const StartupOutcome &outcome);

    // PartnerGates
    bool kolibriBookingGate(bool add) override;
    QString deductDepositPoints(int points) override;

    void syncDepositCard(CardLookupRequest &request);
    void startReceiver();
    void packetAmount();
    void packetWakeUp();
    void ApplyPendingAmount();
    void ReturnToTill();
    void showWaitingScreen();
    void KolibriAskMobile();
    void vehicleQuery();
    void openProductScan();
    void productScanned(const QString &code);
    void reset();

private:
    bool transactionScreenReady() const;

    TfrmMain &m_w;
    partners::PartnerServices m_services;
    std::variant<partners::ProfXEndpoint, QString> m_endpoint;
    partners::TProfXReceiver *m_receiver = nullptr;
    partners::ScanProductPanel *m_scanPanel = nullptr;
    // A till amount was booked on the card on screen: the next amount waits for the next card.
    bool m_tillAmountBooked = false;
    // The reset button's own place while the waiting screen has it on the left.
    std::optional<int> m_resetLeft;
};

MainWindowPartners::MainWindowPartners(TfrmMain &window, const StartupOutcome &outcome)
    : m_w(window),
      m_services(*outcome.deployment, outcome.client, window.m_settings.serviceTimeouts.lookupMs),
      m_endpoint(partners::profXEndpointOf(outcome.deployment->file))
{
}

// ------------------------------------------------------------------ deposit machine

void MainWindowPartners::syncDepositCard(CardLookupRequest &request)
{
    const partners::DepositSync sync = m_services.syncDepositCard(request.cardNumber, request.cardCode);
    m_w.setStatus(sync.status, sync.synced ? TfrmMain::StatusColour::Navy : TfrmMain::StatusColour::Red);
    request.cardNumber = sync.cardNumber;
    request.cardCode = sync.cardCode;
}

QString MainWindowPartners::deductDepositPoints(int points)
{
    return m_services.deductDepositPoints(points);
}

// ------------------------------------------------------------------ messaging programme

bool MainWindowPartners::kolibriBookingGate(bool add)
{
    const partners::KolibriFields fields{textOf(m_w.m_pnlCustomer, "edtMobile"), textOf(m_w.m_pnlCustomer, "edtPhone"),
                                         textOf(m_w.m_transact, "edtNote")};
    const auto refusal = partners::kolibriRefusal(add, fields);
    if (refusal)
        framework::TPDialog::Message(*refusal);
    return !refusal;
}

void MainWindowPartners::KolibriAskMobile()
{
    QLineEdit *mobile = fieldOf(m_w.m_pnlCustomer, "edtMobile");
    if (!mobile || !mobile->text().isEmpty())
        return;
    framework::TfrmNewItem dialog(&m_w);
    dialog.setCaption(partners::kKolibriCaption);
    dialog.setLabel(partners::kKolibriAskMobile);
    dialog.setMask(QStringLiteral("\\d+"));
    if (framework::ShowVeiled(&dialog) != framework::mrOk) {
        m_w.Reset();
        return;
    }
    if (QLineEdit *surname = fieldOf(m_w.m_pnlCustomer, "edtSirName"); surname && surname->text().isEmpty())
        surname->setText(partners::kKolibriUnknownSurname);
    mobile->setText(dialog.text());
    if (m_w.m_customers)
        m_w.m_customers->editor().btnSaveClick();
}

// ------------------------------------------------------------------ till amounts

void MainWindowPartners::startReceiver()
{
    if (const auto *error = std::get_if<QString>(&m_endpoint)) {
        protocol::Trace("ProfX receiver not started: " + error->toStdString());
        m_w.showRefusal(*error);
        return;
    }
    m_receiver = new partners::TProfXReceiver(std::get<partners::ProfXEndpoint>(m_endpoint), &m_w);
    m_receiver->setObjectName(QStringLiteral("ProfXReceiver"));
    QObject::connect(m_receiver, &partners::TProfXReceiver::amountReceived, &m_w, [this] { packetAmount(); });
    QObject::connect(m_receiver, &partners::TProfXReceiver::wakeUpReceived, &m_w, [this] { packetWakeUp(); });
    if (!m_receiver->start())
        m_w.showRefusal(m_receiver->error());
    m_w.m_screen.posReceiverOn = true;
    m_w.m_btnMonitor->hide();
    m_w.forceForeground();
    showWaitingScreen();
    m_w.m_btnCancel->show();
    m_w.updateTimeoutTimer();
}

bool MainWindowPartners::transactionScreenReady() const
{
    return m_w.m_transact && m_w.m_transact->isVisible() && !m_w.m_transact->busy() && !m_tillAmountBooked;
}

void MainWindowPartners::packetWakeUp()
{
    m_w.m_btnReset->show();
    m_w.forceForeground();
    m_w.startSlideUp();
    showWaitingScreen();
}

void MainWindowPartners::packetAmount()
{
    m_w.m_btnReset->show();
    if (transactionScreenReady()) {
        ApplyPendingAmount();
        return;
    }
    if (const auto &pending = m_receiver->pending())
        m_w.setStatus(partners::profXReceivedText(m_w.m_settings.LanguageId, pending->amount), TfrmMain::StatusColour::Navy);
    showWaitingScreen();
    m_w.forceForeground();
    m_w.startSlideUp();
}

void MainWindowPartners::ApplyPendingAmount()
{
    m_w.forceForeground();
    m_w.m_btnReset->show();
    // Taken before the booking starts: whatever happens to it, the amount is never sent twice.
    std::optional<partners::PendingAmount> pending;
    if (m_receiver)
        pending = m_receiver->pending();
    if (!pending || !transactionScreenReady())
        return;
    m_receiver->clearPending();
    m_tillAmountBooked = true;
    transactions::TfrmTransact &form = *m_w.m_transact;
    if (!pending->add)
        form.btnSubtractClick();
    const bool centsEntry = form.entry().mode() == transactions::EntryMode::Cents;
    form.presetEntry(partners::profXEntryText(pending->amount, centsEntry));
    m_w.startSlideUp();
    form.ConfirmAmount();
    form.CommitBooking();
}

void MainWindowPartners::ReturnToTill()
{
    // The till's own window cannot be raised from here on an X11 desktop; the terminal shows the
    // waiting screen for the next card.
    protocol::Trace("ReturnToTill");
    showWaitingScreen();
}

void MainWindowPartners::showWaitingScreen()
{
    m_w.showLoading(partners::profXWaitingText(m_w.m_settings.LanguageId));
    m_w.m_imgLogo->hide();
    if (!m_resetLeft)
        m_resetLeft = m_w.m_btnReset->x();
    m_w.m_btnReset->move(partners::kWaitingResetLeft, m_w.m_btnReset->y());
    m_w.m_btnReset->show();
}

// ------------------------------------------------------------------ vehicle data

void MainWindowPartners::vehicleQuery()
{
    if (!m_w.m_flow)
        return;
    const QString plate = textOf(m_w.m_pnlCustomer, "edtExtra1");
    const auto query = [this, customerId = m_w.m_flow->card().CustomerId, plate = partners::vehiclePlate(plate)] {
        return m_services.queryVehicle(m_w.m_settings.ProjectCode, customerId, plate);
    };
    partners::TfrmAutomotive dialog(plate, query, &m_w);
    if (framework::ShowVeiled(&dialog) != framework::mrOk) {
        if (!dialog.failure().isEmpty())
            m_w.setStatus(dialog.failure(), TfrmMain::StatusColour::Red);
        if (dialog.invalidPlate())
            m_w.m_pnlCustomer->showVehicleButton(false);
        return;
    }
    const partners::VehicleFields &fields = dialog.fields();
    CustomerData vehicle;
    if (const auto &customer = m_w.m_flow->card().customer)
        vehicle = *customer;
    for (const int n : {2, 5, 6, 7, 8}) {
        vehicle.extraFields[std::size_t(n - 1)] = fields.extras[std::size_t(n - 1)];
        if (QLineEdit *field = fieldOf(m_w.m_pnlCustomer, QStringLiteral("edtExtra%1").arg(n).toLatin1().constData()))
            field->setText(fields.extras[std::size_t(n - 1)]);
    }
    vehicle.vehiclePrice = fields.price;
    vehicle.vehicleExchangePrice = fields.exchangePrice;
    vehicle.co2 = fields.co2;
    if (m_w.m_flow->card().customer)
        m_w.m_flow->card().customer = vehicle;
    CustomerView view;
    fillVehicleTexts(view, vehicle);
    m_w.m_pnlVehicle->showView(view);
    m_w.m_pnlCustomer->showVehicleButton(false);
    m_w.placeCardPanels();
    m_w.m_pnlVehicle->setVisible(!fields.extras[1].isEmpty());
}

// ------------------------------------------------------------------ product barcodes

void MainWindowPartners::openProductScan()
{
    if (!m_scanPanel) {
        // After the transaction form: its direction buttons are found first by name.
        m_scanPanel = new partners::ScanProductPanel(m_w.m_client);
        QObject::connect(m_scanPanel, &partners::ScanProductPanel::codeScanned, &m_w,
                         [this](const QString &code) { productScanned(code); });
    }
    m_scanPanel->setSubtractAvailable(m_w.m_settings.terminalmaxnegative != 0);
    m_scanPanel->endScan();
    const QRect beside = m_w.m_pnlCustomer && m_w.m_pnlCustomer->isVisible() ? m_w.m_pnlCustomer->geometry() : QRect();
    m_scanPanel->move(beside.isNull() ? QPoint(kScanPanelGap, kScanPanelGap)
                                      : QPoint(beside.right() + 1 + kScanPanelGap, beside.top()));
    m_scanPanel->show();
    m_scanPanel->raise();
}

void MainWindowPartners::productScanned(const QString &code)
{
    if (!m_w.m_flow || !m_w.m_transact)
        return;
    const TerminalSettings &s = m_w.m_settings;
    partners::ProductScanPorts ports;
    ports.fetch = [this](const QString &scanned) {
        const TerminalSettings &settings = m_w.m_settings;
        m_w.showLoading();
        const std::string reply =
            m_services.fetchProduct(settings.ProjectCode, settings.ID_PRICELIST, scanned.toStdString());
        m_w.hideLoading();
        return reply;
    };
    ports.askPrice = [this](const QString &productName) -> std::optional<QString> {
        const TerminalSettings &settings = m_w.m_settings;
        transactions::TfrmKeyPad keypad(settings.ProjectCode, false, settings.LanguageId, &m_w);
        keypad.setCaption(QStringLiteral("Invoer prijs"));
        if (QLineEdit *title = fieldOf(&keypad, "edtTitle"))
            title->setText(productName);
        if (framework::ShowVeiled(&keypad) != framework::mrOk)
            return std::nullopt;
        return keypad.text();
    };
    ports.money = [money = m_w.moneyFormat()](long long cents) { return money(cents, true); };
    ports.message = [](const QString &text) { framework::TPDialog::Message(text); };
    ports.productFound = [this](const partners::Product &product) {
        if (m_w.m_requestedForm == FormMode::None)
            m_w.prepareTransactionFormForCard();
        if (QLineEdit *note = fieldOf(m_w.m_transact, "edtNote"))
            note->setText(QString::number(product.id));
        m_w.m_settings.exactreward = true;
    };
    ports.rewardUnit = [this](long long reward) { m_w.m_settings.rewardunit = int(reward); };
    ports.parent = &m_w;
    ports.language = s.LanguageId;

    bool ended = false;
    std::optional<partners::ProductBooking> booking;
    try {
        booking = partners::runProductScan(code, m_scanPanel->addMode(), m_w.m_flow->card().Balance, ports, ended);
    } catch (const std::exception &e) {
        m_w.hideLoading();
        protocol::Trace(std::string("Product service failed: ") + e.what());
        m_w.showRefusal(lookuptexts::noConnectionMessage(s.LanguageId));
        return;
    }
    if (booking)
        m_w.m_transact->bookPreset(booking->add, booking->enteredValue);
    if (ended) {
        m_scanPanel->endScan();
        m_w.focusCardInput();
    }
}

void MainWindowPartners::reset()
{
    m_tillAmountBooked = false;
    if (m_resetLeft)
        m_w.m_btnReset->move(*std::exchange(m_resetLeft, std::nullopt), m_w.m_btnReset->y());
    if (m_scanPanel) {
        m_scanPanel->endScan();
        m_scanPanel->hide();
    }
}

// ------------------------------------------------------------------ the window's side

void TfrmMain::buildPartners(const StartupOutcome &outcome)
{
    if (m_partners || !outcome.deployment || !m_flow)
        return;
    m_partners = std::make_shared<MainWindowPartners>(*this, outcome);
    m_flow->setDepositSync([this](CardLookupRequest &request) { m_partners->syncDepositCard(request); });
    if (m_pnlCustomer)
        connect(m_pnlCustomer, &CustomerPanel::automotiveClicked, this, [this] { m_partners->vehicleQuery(); });
    connect(this, &TfrmMain::resetButtonPressed, this, [this] {
        if (m_screen.posReceiverOn)
            m_partners->ReturnToTill();
    });
}

std::shared_ptr<transactions::PartnerGates> TfrmMain::partnerGates() const
{
    return m_partners;
}

void TfrmMain::startPosReceiver()
{
    if (m_partners && m_settings.ProfX)
        m_partners->startReceiver();
}

void TfrmMain::partnersAfterLookup(const LookupDecision &decision)
{
    if (m_partners && decision.productScanPanel)
        m_partners->openProductScan();
}

void TfrmMain::partnersAfterCard(const LookupDecision &decision)
{
    if (!m_partners)
        return;
    if (m_screen.posReceiverOn)
        m_partners->ApplyPendingAmount();
    if (decision.partnerCheck)
        m_partners->KolibriAskMobile();
}

void TfrmMain::resetPartners()
{
    if (m_partners)
        m_partners->reset();
}

} // namespace terminal
