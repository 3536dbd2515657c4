// The main window's partners: the till's amounts, the deposit machine, the messaging programme,
// vehicle data and the product scan. The work is in projects/partners (PartnersController); the
// window only lends it its screen.
#include "TfrmMain.h"

#include <CustomerPanel.h>
#include <CustomerRecords.h>
#include <PartnersController.h>
#include <fade/TPFade.h>

#include <QPushButton>
#include <QToolButton>

namespace terminal {

// The window's side of the partners.
class MainWindowPartners final : public projects::partners::PartnersHost {
public:
    // The controller receives this object as its host while being built; m_w is declared before
    // controller, so it is already set then. The caller must ensure outcome.deployment is not
    // null.
    MainWindowPartners(TfrmMain &window, const StartupOutcome &outcome)
        : m_w(window), controller(std::make_shared<projects::partners::PartnersController>(
                           *this, *outcome.deployment, outcome.client))
    {
    }

    const TerminalSettings &settings() const override { return m_w.m_settings; }
    // These write into the window's own settings, which settings() returns, so the controller sees
    // the change at once.
    void useExactReward() override { m_w.m_settings.exactreward = true; }
    void setRewardUnit(long long rewardUnit) override { m_w.m_settings.rewardunit = int(rewardUnit); }
    void setStatus(const QString &text, StatusColour colour) override
    {
        // Only Red stays red; every other colour is shown as navy.
        m_w.setStatus(text, colour == StatusColour::Red ? TfrmMain::StatusColour::Red : TfrmMain::StatusColour::Navy);
    }
    void showRefusal(const QString &text) override { m_w.showRefusal(text); }
    void showLoading(const QString &text) override { m_w.showLoading(text); }
    void hideLoading() override { m_w.hideLoading(); }
    void resetScreen() override { m_w.Reset(); }
    void forceForeground() override { m_w.forceForeground(); }
    void startSlideUp() override { m_w.startSlideUp(); }
    // The receiver flag is set before updateTimeoutTimer, which reads it to decide whether the
    // inactivity timer runs.
    void tillReceiverStarted() override
    {
        m_w.m_screen.posReceiverOn = true;
        m_w.m_btnMonitor->hide();
        m_w.forceForeground();
        m_w.m_btnCancel->show();
        m_w.updateTimeoutTimer();
    }
    void hideLogo() override { m_w.m_imgLogo->hide(); }
    void placeCardPanels() override { m_w.placeCardPanels(); }
    void focusCardInput() override { m_w.focusCardInput(); }
    void prepareTransactionForm() override
    {
        // A form mode the window has already requested is left alone; only with none is the form
        // prepared for the card.
        if (m_w.m_requestedForm == FormMode::None)
            m_w.prepareTransactionFormForCard();
    }
    transactions::FormatAmountFn moneyFormat() override { return m_w.moneyFormat(); }
    void saveCustomer() override
    {
        // Without customer records there is no editor, and nothing is saved.
        if (m_w.m_customers)
            m_w.m_customers->editor().btnSaveClick();
    }
    QWidget *window() override { return &m_w; }
    QWidget *clientArea() override { return m_w.m_client; }
    QWidget *resetButton() override { return m_w.m_btnReset; }
    CustomerPanel *customerPanel() override { return m_w.m_pnlCustomer; }
    VehiclePanel *vehiclePanel() override { return m_w.m_pnlVehicle; }
    transactions::TfrmTransact *transactionForm() override { return m_w.m_transact; }
    // Null when no card flow exists.
    CardRecord *card() override { return m_w.m_flow ? &m_w.m_flow->card() : nullptr; }

private:
    TfrmMain &m_w;

public:
    // Shared with the window: partnerGates hands it out as the window's partner gates.
    const std::shared_ptr<projects::partners::PartnersController> controller;
};

void TfrmMain::buildPartners(const StartupOutcome &outcome)
{
    // Built at most once, and only when both a deployment and a card flow exist; otherwise every
    // later call is a no-op.
    if (m_partners || !outcome.deployment || !m_flow)
        return;
    m_partners = std::make_shared<MainWindowPartners>(*this, outcome);
    // Each card lookup request of the flow is passed to the controller for deposit
    // synchronisation.
    m_flow->setDepositSync([this](CardLookupRequest &request) { m_partners->controller->syncDepositCard(request); });
    if (m_pnlCustomer)
        connect(m_pnlCustomer, &CustomerPanel::automotiveClicked, this,
                [this] { m_partners->controller->vehicleQuery(); });
    // The reset button returns to the till only while the till receiver is on.
    connect(this, &TfrmMain::resetButtonPressed, this, [this] {
        if (m_screen.posReceiverOn)
            m_partners->controller->ReturnToTill();
    });
    // Escape, the time-out and a minimise cancel the screen: a till amount waiting for a card too.
    connect(this, &TfrmMain::cancelled, this, [this] { m_partners->controller->dropPendingAmount(); });
}

// Null until the partners are built.
std::shared_ptr<transactions::PartnerGates> TfrmMain::partnerGates() const
{
    return m_partners ? m_partners->controller : nullptr;
}

void TfrmMain::startPosReceiver()
{
    // The till receiver starts only when the ProfX setting is on.
    if (m_partners && m_settings.ProfX)
        m_partners->controller->startReceiver();
}

// The lookup decision is forwarded only once the partners exist.
void TfrmMain::partnersAfterLookup(const LookupDecision &decision)
{
    if (m_partners)
        m_partners->controller->afterLookup(decision);
}

// The same forwarding as after a lookup, for the card decision.
void TfrmMain::partnersAfterCard(const LookupDecision &decision)
{
    if (m_partners)
        m_partners->controller->afterCard(decision);
}

// Without partners there is nothing to reset.
void TfrmMain::resetPartners()
{
    if (m_partners)
        m_partners->controller->reset();
}

} // namespace terminal
