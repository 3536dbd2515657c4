#pragma once

#include "PartnerServices.h"
#include "TProfXReceiver.h"

#include <AmountFormat.h>
#include <BookingPorts.h>
#include <CardInput.h>
#include <CardRecord.h>
#include <LookupDecision.h>
#include <TerminalSettings.h>

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace terminal {
class CustomerPanel;
class VehiclePanel;
} // namespace terminal

namespace transactions {
class TfrmTransact;
}

namespace projects::partners {

class ScanProductPanel;

// What the partners need of the main window.
class PartnersHost {
public:
    virtual ~PartnersHost() = default;
    virtual const terminal::TerminalSettings &settings() const = 0;
    // The product scan books with the product's own reward unit (exact reward).
    virtual void useExactReward() = 0;
    virtual void setRewardUnit(long long rewardUnit) = 0;
    virtual void setStatus(const QString &text, terminal::StatusColour colour) = 0;
    virtual void showRefusal(const QString &text) = 0;
    virtual void showLoading(const QString &text) = 0;
    virtual void hideLoading() = 0;
    virtual void resetScreen() = 0;
    virtual void forceForeground() = 0;
    virtual void startSlideUp() = 0;
    // The till's receiver runs: the window stays in view for the till (monitor button hidden,
    // cancel button shown, the time-out follows).
    virtual void tillReceiverStarted() = 0;
    virtual void hideLogo() = 0;
    virtual void placeCardPanels() = 0;
    virtual void focusCardInput() = 0;
    // The transaction form as a card asks for it, when the card asked for none.
    virtual void prepareTransactionForm() = 0;
    virtual transactions::FormatAmountFn moneyFormat() = 0;
    // Saves the customer panel as its Save button does.
    virtual void saveCustomer() = 0;
    virtual QWidget *window() = 0;
    virtual QWidget *clientArea() = 0;
    virtual QWidget *resetButton() = 0;
    virtual terminal::CustomerPanel *customerPanel() = 0;
    virtual terminal::VehiclePanel *vehiclePanel() = 0;
    virtual transactions::TfrmTransact *transactionForm() = 0;
    // The card on screen; nothing before the first lookup.
    virtual terminal::CardRecord *card() = 0;
};

// The partners of a terminal: the till's amounts (TProfXReceiver, ApplyPendingAmount,
// ReturnToTill, the waiting screen), the deposit machine's sync before a lookup and deduction
// before a subtraction, the messaging programme's gate and mobile number, the vehicle query and
// the product scan.
class PartnersController final : public transactions::PartnerGates {
public:
    PartnersController(PartnersHost &host, const protocol::DeploymentConfig &deployment,
                       protocol::ClientOptions client);

    // PartnerGates
    bool kolibriBookingGate(bool add) override;
    QString deductDepositPoints(int points) override;

    // Before the lookup of a deposit-machine project.
    void syncDepositCard(terminal::CardLookupRequest &request);
    void startReceiver();
    bool receiverOn() const { return m_receiver != nullptr; }
    void ApplyPendingAmount();
    // The reset button while the receiver runs: a waiting amount is dropped.
    void ReturnToTill();
    // The main screen was cancelled: a waiting amount is dropped.
    void dropPendingAmount();
    void KolibriAskMobile();
    void vehicleQuery();
    // After a lookup: the product scan panel when the card asks for it.
    void afterLookup(const terminal::LookupDecision &decision);
    // After a card: a waiting till amount, the messaging programme's check.
    void afterCard(const terminal::LookupDecision &decision);
    void reset();

private:
    bool transactionScreenReady() const;
    void packetAmount();
    void packetWakeUp();
    void amountRefused(int amount);
    void pendingExpired(const PendingAmount &amount);
    // The amount as the status line shows it: money in cents entry, else the number.
    QString shownAmount(const PendingAmount &amount) const;
    void showWaitingScreen();
    void openProductScan();
    void productScanned(const QString &code);

    PartnersHost &m_host;
    PartnerServices m_services;
    std::variant<ProfXEndpoint, QString> m_endpoint;
    std::variant<ProfXLimits, QString> m_limits;
    TProfXReceiver *m_receiver = nullptr;
    ScanProductPanel *m_scanPanel = nullptr;
    // A till amount was booked on the card on screen: the next amount waits for the next card.
    bool m_tillAmountBooked = false;
    // The card the last deposit synchronisation was for; the deduction uses its code only for it.
    std::optional<long long> m_depositCard;
    // The reset button's own place while the waiting screen has it on the left.
    std::optional<int> m_resetLeft;
};

} // namespace projects::partners
