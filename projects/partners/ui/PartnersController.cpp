/*
 * Connects the partner features to the shop terminal through its PartnersHost: deposit machine
 * synchronisation and deduction, the Kolibri booking gate and mobile prompt, till amounts from a
 * TProfXReceiver, vehicle queries and product barcode scans. Shared state ties the steps to one
 * card. syncDepositCard sets m_depositCard and deductDepositPoints checks it. ApplyPendingAmount
 * sets m_tillAmountBooked, which reset clears. showWaitingScreen stores the reset button's left
 * edge, which reset restores. startReceiver must run before any till amount can arrive, and
 * afterLookup and afterCard run for each card, with reset between cards.
 */
#include "PartnersController.h"

#include "KolibriRules.h"
#include "ProductScan.h"
#include "ProductScanFlow.h"
#include "ProfXTexts.h"
#include "ScanProductPanel.h"
#include "TfrmAutomotive.h"
#include "VehicleData.h"

#include <CustomerPanel.h>
#include <CustomerView.h>
#include <EntryRules.h>
#include <LanguageTexts.h>
#include <LookupTexts.h>
#include <TfrmKeyPad.h>
#include <TfrmTransact.h>
#include <VehiclePanel.h>

#include <Trace.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmNewItem.h>
#include <frame/ModalResult.h>

#include <QLineEdit>

namespace projects::partners {
namespace {

// Pixel gap between the customer panel and the scan panel, and from the client area's corner when
// no customer panel is visible.
constexpr int kScanPanelGap = 10;
// Picked by LanguageId when a deduction is refused.
constexpr terminal::LanguageTexts kNoDepositCode{
    {u"Geen statiegeldcode voor deze pas: scan de statiegeldbon", u"No deposit code for this card: scan the deposit code"}};

// A null parent gives null, so every caller tests the result.
QLineEdit *fieldOf(QWidget *parent, const QString &name)
{
    return parent ? parent->findChild<QLineEdit *>(name) : nullptr;
}

// A missing field reads as an empty string, which the Kolibri checks treat the same as an empty
// field.
QString textOf(QWidget *parent, const char *name)
{
    const QLineEdit *field = fieldOf(parent, QString::fromLatin1(name));
    return field ? field->text() : QString();
}

} // namespace

// The endpoint and limits are parsed here from the deployment file, each as either a value or an
// error QString; startReceiver checks both before it uses them.
PartnersController::PartnersController(PartnersHost &host, const protocol::DeploymentConfig &deployment,
                                       protocol::ClientOptions client)
    : m_host(host),
      m_services(deployment, std::move(client), host.settings().serviceTimeouts.lookupMs),
      m_endpoint(profXEndpointOf(deployment.file)),
      m_limits(profXLimitsOf(deployment.file))
{
}

// ------------------------------------------------------------------ deposit machine

void PartnersController::syncDepositCard(terminal::CardLookupRequest &request)
{
    // When no synchronisation was attempted, the request and m_depositCard stay as they were, so a
    // deposit card remembered from an earlier lookup is still matched by card number in
    // deductDepositPoints.
    const DepositSync sync = m_services.syncDepositCard(request.cardNumber, request.cardCode);
    if (!sync.attempted)
        return;
    m_host.setStatus(sync.status, sync.synced ? terminal::StatusColour::Navy : terminal::StatusColour::Red);
    // The lookup goes on with the card number and code that the deposit service returned, not the
    // scanned ones.
    request.cardNumber = sync.cardNumber;
    request.cardCode = sync.cardCode;
    bool ok = false;
    const long long card = QString::fromStdString(sync.cardNumber).toLongLong(&ok);
    // A card number that is not numeric clears m_depositCard, so every later deduction is refused
    // until the next successful sync.
    m_depositCard = ok ? std::optional<long long>(card) : std::nullopt;
}

QString PartnersController::deductDepositPoints(int points)
{
    // The deposit code belongs to the card it was synchronised for: never deduct from another
    // card's deposit account.
    const terminal::CardRecord *card = m_host.card();
    // Refused when there is no card, no synchronised card, or the card on screen differs from the
    // synchronised one.
    if (!card || !m_depositCard || *m_depositCard != card->CardNumber) {
        protocol::Trace("Deposit deduction refused: no deposit code for the card on screen");
        return kNoDepositCode.pick(m_host.settings().LanguageId);
    }
    return m_services.deductDepositPoints(points);
}

// ------------------------------------------------------------------ messaging programme

bool PartnersController::kolibriBookingGate(bool add)
{
    // The mobile and phone come from the customer panel and the reference from the transaction
    // form's note field.
    const KolibriFields fields{textOf(m_host.customerPanel(), "edtMobile"), textOf(m_host.customerPanel(), "edtPhone"),
                               textOf(m_host.transactionForm(), "edtNote")};
    // The refusal text, when there is one, is shown as a message, and false stops the booking.
    const auto refusal = kolibriRefusal(add, fields);
    if (refusal)
        framework::TPDialog::Message(*refusal);
    return !refusal;
}

void PartnersController::KolibriAskMobile()
{
    // Asks only when the mobile field exists and is empty.
    QLineEdit *mobile = fieldOf(m_host.customerPanel(), QStringLiteral("edtMobile"));
    if (!mobile || !mobile->text().isEmpty())
        return;
    framework::TfrmNewItem dialog(m_host.window());
    dialog.setCaption(kKolibriCaption);
    dialog.setLabel(kKolibriAskMobile);
    dialog.setMask(QStringLiteral("\\d+"));
    // Cancelling resets the whole screen instead of going on with this card.
    if (framework::ShowVeiled(&dialog) != framework::mrOk) {
        m_host.resetScreen();
        return;
    }
    // An empty surname gets placeholder text before the customer is saved together with the new
    // mobile number.
    if (QLineEdit *surname = fieldOf(m_host.customerPanel(), QStringLiteral("edtSirName"));
        surname && surname->text().isEmpty())
        surname->setText(kKolibriUnknownSurname);
    mobile->setText(dialog.text());
    m_host.saveCustomer();
}

// ------------------------------------------------------------------ till amounts

void PartnersController::startReceiver()
{
    // If either the endpoint or the limits failed to parse, the error is traced and shown and no
    // receiver is created; m_receiver then stays null, and ApplyPendingAmount, dropPendingAmount
    // and afterCard do nothing.
    for (const QString *error : {std::get_if<QString>(&m_endpoint), std::get_if<QString>(&m_limits)})
        if (error) {
            protocol::Trace("ProfX receiver not started: " + error->toStdString());
            m_host.showRefusal(*error);
            return;
        }
    // Parented to the host window, so Qt deletes the receiver with it; the window is also each
    // connection's context, which ends the lambdas with it.
    m_receiver = new TProfXReceiver(std::get<ProfXEndpoint>(m_endpoint), m_host.window(), std::get<ProfXLimits>(m_limits));
    m_receiver->setObjectName(QStringLiteral("ProfXReceiver"));
    QObject::connect(m_receiver, &TProfXReceiver::amountReceived, m_host.window(), [this] { packetAmount(); });
    QObject::connect(m_receiver, &TProfXReceiver::wakeUpReceived, m_host.window(), [this] { packetWakeUp(); });
    QObject::connect(m_receiver, &TProfXReceiver::amountRefused, m_host.window(),
                     [this](int amount) { amountRefused(amount); });
    QObject::connect(m_receiver, &TProfXReceiver::pendingExpired, m_host.window(),
                     [this](const PendingAmount &amount) { pendingExpired(amount); });
    // A failed start is only shown: the host is still told that the receiver started, and the
    // waiting screen still appears.
    if (!m_receiver->start())
        m_host.showRefusal(m_receiver->error());
    m_host.tillReceiverStarted();
    showWaitingScreen();
}

// An amount is booked at once only on a visible, idle, enabled form that has not yet taken a till
// amount for this card.
bool PartnersController::transactionScreenReady() const
{
    const transactions::TfrmTransact *form = m_host.transactionForm();
    // A form that booked this card another way (an automatic booking, a fixed amount, a product)
    // is locked until the next card: the amount waits for that card.
    return form && form->isVisible() && !form->busy() && form->panelEnabled() && !m_tillAmountBooked;
}

QString PartnersController::shownAmount(const PendingAmount &amount) const
{
    const terminal::TerminalSettings &s = m_host.settings();
    // The add-direction entry mode for this station decides the display: on a cents-entry station
    // 500 shows as money (for example "€ 5,00"), otherwise as the bare number "500".
    const transactions::CardEntryModes modes = transactions::entryModesForCard(s.PointsInput, s.CurrencyDisplay, 1);
    const bool cents = transactions::entryModeFor(amount.add, modes, false) == transactions::EntryMode::Cents;
    const transactions::FormatAmountFn money = cents ? m_host.moneyFormat() : transactions::FormatAmountFn();
    return money ? money(amount.amount, true).trimmed() : QString::number(amount.amount);
}

void PartnersController::amountRefused(int amount)
{
    // Refused amounts carry no direction, so they are shown as additions; on a cents station
    // 99999999 reads as € 999.999,99.
    m_host.setStatus(profXRefusedText(m_host.settings().LanguageId, shownAmount({amount, true})),
                     terminal::StatusColour::Red);
}

void PartnersController::pendingExpired(const PendingAmount &amount)
{
    m_host.setStatus(profXExpiredText(m_host.settings().LanguageId, shownAmount(amount)), terminal::StatusColour::Red);
}

// Does nothing when there is no receiver or nothing is pending.
void PartnersController::dropPendingAmount()
{
    if (!m_receiver || !m_receiver->hasPending())
        return;
    protocol::Trace("ProfX amount cancelled: " + std::to_string(m_receiver->pending()->amount));
    m_receiver->clearPending();
}

void PartnersController::packetWakeUp()
{
    m_host.resetButton()->show();
    m_host.forceForeground();
    m_host.startSlideUp();
    showWaitingScreen();
}

// If the card is already on a ready form, the amount is booked now. Otherwise it stays pending in
// the receiver for afterCard, and the status line shows it.
void PartnersController::packetAmount()
{
    m_host.resetButton()->show();
    if (transactionScreenReady()) {
        ApplyPendingAmount();
        return;
    }
    if (const auto &pending = m_receiver->pending())
        m_host.setStatus(profXReceivedText(m_host.settings().LanguageId, shownAmount(*pending)),
                         terminal::StatusColour::Navy);
    showWaitingScreen();
    m_host.forceForeground();
    m_host.startSlideUp();
}

void PartnersController::ApplyPendingAmount()
{
    m_host.forceForeground();
    m_host.resetButton()->show();
    // Taken before the booking starts: whatever happens to it, the amount is never sent twice.
    std::optional<PendingAmount> pending;
    // The pending amount is copied before it is cleared, because clearPending empties the
    // receiver's own copy.
    if (m_receiver)
        pending = m_receiver->pending();
    if (!pending || !transactionScreenReady())
        return;
    // The amount is cleared and the form locked before any check runs, so a refused direction or a
    // failed amount check still uses the amount up. Until reset, later packets wait for the next
    // card.
    m_receiver->clearPending();
    m_tillAmountBooked = true;
    transactions::TfrmTransact &form = *m_host.transactionForm();
    // The till's direction, whatever the form showed for this card; a form that cannot take it
    // (a subtract-only card or terminal) books nothing.
    if (!form.takeDirection(pending->add)) {
        protocol::Trace("ProfX amount not booked: the card's form cannot take its direction");
        m_host.setStatus(profXDirectionRefusedText(m_host.settings().LanguageId, shownAmount(*pending)),
                         terminal::StatusColour::Red);
        return;
    }
    // The entry text follows the form's own mode for this card, cents or whole numbers, not the
    // mode used for display.
    const bool centsEntry = form.entry().mode() == transactions::EntryMode::Cents;
    form.presetEntry(profXEntryText(pending->amount, centsEntry));
    m_host.startSlideUp();
    // Only what the checks accepted is booked; a refusal stays on the status lines.
    if (form.ConfirmAmount())
        form.CommitBooking();
    else
        protocol::Trace("ProfX amount refused by the amount checks");
}

void PartnersController::ReturnToTill()
{
    // The till's own window cannot be raised from here on an X11 desktop; the terminal shows the
    // waiting screen for the next card.
    protocol::Trace("ReturnToTill");
    // The pending amount is dropped so that it cannot reach the next customer's card.
    dropPendingAmount();
    showWaitingScreen();
}

void PartnersController::showWaitingScreen()
{
    m_host.showLoading(profXWaitingText(m_host.settings().LanguageId));
    m_host.hideLogo();
    QWidget *reset = m_host.resetButton();
    // The original left edge is stored only once, so repeated calls do not overwrite it with
    // kWaitingResetLeft; reset moves the button back.
    if (!m_resetLeft)
        m_resetLeft = reset->x();
    reset->move(kWaitingResetLeft, reset->y());
    reset->show();
}

// ------------------------------------------------------------------ vehicle data

void PartnersController::vehicleQuery()
{
    terminal::CardRecord *card = m_host.card();
    terminal::CustomerPanel *panel = m_host.customerPanel();
    if (!card || !panel)
        return;
    // The dialog shows the plate as typed, while the service request carries vehiclePlate's form
    // of it.
    const QString plate = textOf(panel, "edtExtra1");
    // Captures the customer id and plate by value and reads the settings on each call, because the
    // dialog may call the lambda once per tick.
    const auto query = [this, customerId = card->CustomerId, plate = vehiclePlate(plate)] {
        return m_services.queryVehicle(m_host.settings().ProjectCode, customerId, plate);
    };
    TfrmAutomotive dialog(plate, query, m_host.window());
    // On failure the dialog's text goes to the status line, and a plate the service refused also
    // hides the vehicle button.
    if (framework::ShowVeiled(&dialog) != framework::mrOk) {
        if (!dialog.failure().isEmpty())
            m_host.setStatus(dialog.failure(), terminal::StatusColour::Red);
        if (dialog.invalidPlate())
            panel->showVehicleButton(false);
        return;
    }
    const VehicleFields &fields = dialog.fields();
    terminal::CustomerData vehicle;
    // Starts from a copy of the card's customer data, or from empty data when the card has none.
    if (card->customer)
        vehicle = *card->customer;
    // Only extras 2, 5, 6, 7 and 8 are taken; field n uses index n-1, so edtExtra2 receives
    // extras[1]. The plate in edtExtra1 is left as typed.
    for (const int n : {2, 5, 6, 7, 8}) {
        vehicle.extraFields[std::size_t(n - 1)] = fields.extras[std::size_t(n - 1)];
        if (QLineEdit *field = fieldOf(panel, QStringLiteral("edtExtra%1").arg(n)))
            field->setText(fields.extras[std::size_t(n - 1)]);
    }
    vehicle.vehiclePrice = fields.price;
    vehicle.vehicleExchangePrice = fields.exchangePrice;
    vehicle.co2 = fields.co2;
    // The changes are written back only when the card had customer data to begin with.
    if (card->customer)
        card->customer = vehicle;
    terminal::CustomerView view;
    terminal::fillVehicleTexts(view, vehicle);
    m_host.vehiclePanel()->showView(view);
    panel->showVehicleButton(false);
    m_host.placeCardPanels();
    // The vehicle panel stays visible only when extras[1] (edtExtra2) came back non-empty.
    m_host.vehiclePanel()->setVisible(!fields.extras[1].isEmpty());
}

// ------------------------------------------------------------------ product barcodes

void PartnersController::openProductScan()
{
    // The panel is created once and reused for each card, so its single connection is never
    // doubled.
    if (!m_scanPanel) {
        // After the transaction form: its direction buttons are found first by name.
        m_scanPanel = new ScanProductPanel(m_host.clientArea());
        QObject::connect(m_scanPanel, &ScanProductPanel::codeScanned, m_host.window(),
                         [this](const QString &code) { productScanned(code); });
    }
    // Subtracting is offered only when terminalmaxnegative is non-zero.
    m_scanPanel->setSubtractAvailable(m_host.settings().terminalmaxnegative != 0);
    m_scanPanel->endScan();
    const terminal::CustomerPanel *panel = m_host.customerPanel();
    const QRect beside = panel && panel->isVisible() ? panel->geometry() : QRect();
    // Placed right of a visible customer panel: with its right edge at 399 the scan panel's x is
    // 399 + 1 + 10 = 410, at the panel's top. Otherwise it sits at (10, 10).
    m_scanPanel->move(beside.isNull() ? QPoint(kScanPanelGap, kScanPanelGap)
                                      : QPoint(beside.right() + 1 + kScanPanelGap, beside.top()));
    m_scanPanel->show();
    m_scanPanel->raise();
}

void PartnersController::productScanned(const QString &code)
{
    terminal::CardRecord *card = m_host.card();
    transactions::TfrmTransact *form = m_host.transactionForm();
    if (!card || !form)
        return;
    const terminal::TerminalSettings &s = m_host.settings();
    ProductScanPorts ports;
    // The loading screen covers the service call. If the call throws, hideLoading here is skipped,
    // which is why the catch below hides it.
    ports.fetch = [this](const QString &scanned) {
        const terminal::TerminalSettings &settings = m_host.settings();
        m_host.showLoading(QString());
        const std::string reply =
            m_services.fetchProduct(settings.ProjectCode, settings.ID_PRICELIST, scanned.toStdString());
        m_host.hideLoading();
        return reply;
    };
    // The keypad is titled with the product's name; cancelling returns nullopt, and then nothing
    // is booked.
    ports.askPrice = [this](const QString &productName) -> std::optional<QString> {
        const terminal::TerminalSettings &settings = m_host.settings();
        transactions::TfrmKeyPad keypad(settings.ProjectCode, false, settings.LanguageId, m_host.window());
        keypad.setCaption(QStringLiteral("Invoer prijs"));
        if (QLineEdit *title = fieldOf(&keypad, QStringLiteral("edtTitle")))
            title->setText(productName);
        if (framework::ShowVeiled(&keypad) != framework::mrOk)
            return std::nullopt;
        return keypad.text();
    };
    ports.money = [money = m_host.moneyFormat()](long long cents) { return money(cents, true); };
    ports.message = [](const QString &text) { framework::TPDialog::Message(text); };
    // Prepares the form, puts the product id in the note field and switches the host to the exact
    // reward before the booking is made.
    ports.productFound = [this, form](const Product &product) {
        m_host.prepareTransactionForm();
        if (QLineEdit *note = fieldOf(form, QStringLiteral("edtNote")))
            note->setText(QString::number(product.id));
        m_host.useExactReward();
    };
    ports.rewardUnit = [this](long long reward) { m_host.setRewardUnit(reward); };
    ports.parent = m_host.window();
    ports.language = s.LanguageId;

    bool ended = false;
    std::optional<ProductBooking> booking;
    try {
        booking = runProductScan(code, m_scanPanel->addMode(), card->Balance, ports, ended);
    } catch (const std::exception &e) {
        m_host.hideLoading();
        protocol::Trace(std::string("Product service failed: ") + e.what());
        m_host.showRefusal(terminal::lookuptexts::noConnectionMessage(s.LanguageId));
        return;
    }
    // The form books the returned direction and entered value itself.
    if (booking)
        form->bookPreset(booking->add, booking->enteredValue);
    // When the scan has not ended (for example an unknown product), the scan field stays open for
    // another try.
    if (ended) {
        m_scanPanel->endScan();
        m_host.focusCardInput();
    }
}

// ------------------------------------------------------------------ the card's steps

void PartnersController::afterLookup(const terminal::LookupDecision &decision)
{
    if (decision.productScanPanel)
        openProductScan();
}

void PartnersController::afterCard(const terminal::LookupDecision &decision)
{
    // This is where an amount that arrived before the card gets booked; ApplyPendingAmount returns
    // at once when nothing is pending.
    if (m_receiver)
        ApplyPendingAmount();
    if (decision.partnerCheck)
        KolibriAskMobile();
}

// Unlocks till amounts for the next card and puts the scan panel back to its hint state, hidden.
void PartnersController::reset()
{
    m_tillAmountBooked = false;
    // std::exchange also clears m_resetLeft, so the next waiting screen stores the position again.
    if (m_resetLeft)
        m_host.resetButton()->move(*std::exchange(m_resetLeft, std::nullopt), m_host.resetButton()->y());
    if (m_scanPanel) {
        m_scanPanel->endScan();
        m_scanPanel->hide();
    }
}

} // namespace projects::partners
