#pragma once

#include "CustomerSearch.h"
#include "CustomerView.h"
#include "FormatAmount.h"
#include "RewardHeader.h"

#include <BarcodeHelper.h>
#include <CardLookupService.h>
#include <LookupDecision.h>
#include <TerminalSettings.h>

#include <QDate>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace terminal {

class CustomerPanel;
class GiftCardPanel;
class SpecialPanel;
class VehiclePanel;

// What the card lookup needs from the main form. TfrmMain implements it; the lookup calls back in
// this order: reset, loading panel, status line, then the card's own steps.
class CardLookupHost {
public:
    virtual ~CardLookupHost() = default;
    virtual const TerminalSettings &settings() const = 0;
    // Reset of the main screen (TfrmMain::Reset, which calls CardLookupFlow::reset()).
    virtual void resetScreen() = 0;
    // Before the call: slide up when far from the top, loading panel with this text, logo hidden,
    // one repaint. After it: loading panel closed, logo shown.
    virtual void beginServiceCall(const QString &loadingText) = 0;
    virtual void endServiceCall() = 0;
    // Status line: a text (nothing keeps the current one) and colour (nothing keeps it); copy the
    // text to the transaction form's status line when asked.
    virtual void showStatus(const std::optional<QString> &text, std::optional<StatusColour> colour,
                            bool toTransactionForm) = 0;
    // The rest of a finished lookup that lives outside the panels: settings button, transaction
    // form and its mode, reward header (CardLookupFlow::rewardHeader()), project rules, photo,
    // keyboard, focus, the after-card steps, screen-state flags.
    virtual void applyDecision(const LookupDecision &decision) = 0;
    // Asked before every lookup: false drops it at once (the camera reader's lookup pause).
    virtual bool lookupMayStart() { return true; }
};

// The panels the lookup fills; the main form owns and places them. Any may be null.
struct CardPanels {
    QPointer<CustomerPanel> customer;
    QPointer<GiftCardPanel> giftCard;
    QPointer<SpecialPanel> special;
    QPointer<VehiclePanel> vehicle;
};

// CardDataReceived and LookupCard: card data or a hand lookup to a service call, the card record,
// the customer view on the panels, refusals on the status line with the sound "dialog", the
// master card's customer search, and the decision for the main form. Runs on the user-interface
// thread; a call waits (the window painting, user input held back) until its reply or its time-out.
class CardLookupFlow {
public:
    CardLookupFlow(CardLookupHost &host, CardLookupService service, BarcodeHelper barcodes, CustomerSearch &search,
                   CardPanels panels);

    // Card data from a reader or the camera reader, after the main form's voucher check and
    // hiding the casino panel.
    void CardDataReceived(const QString &data);
    // The card service call and everything after it. Other screens call it again to refresh.
    void LookupCard(const std::string &projectCode, const std::string &cardNumber,
                    const std::string &cardCode = std::string(protocol::kNoCardCode));

    // Part of the main screen's reset: clears the card record (keeping the card type for the
    // gift-after-master check and, in referral mode, the referrer) and every panel.
    void reset();

    // Applied once after the settings (not on a language re-apply): the panels' project layout.
    void applyProjectLayout();

    const CardRecord &card() const { return m_card; }
    // The card barcode codec of the deployment, for card codes read elsewhere.
    const BarcodeHelper &barcodes() const { return m_barcodes; }
    CardRecord &card() { return m_card; }
    const CustomerView &view() const { return m_view; }
    const LookupDecision &lastDecision() const { return m_decision; }
    // The reward header after a loyalty card (decision.setRewardHeader), from the panel's texts.
    RewardHeader rewardHeader() const;
    // A gift card's balance as money (with currency display) and a special card's balance head
    // the transaction form, as the balance heads it for a loyalty card; nothing for other cards.
    std::optional<QString> cardBalanceHeader(LookupOutcome outcome) const;

    // Diagnostic mode (hand lookup, service log-ins): failures show the client's own message and
    // the URL and reply are traced. Stays on once set.
    void setDiagnosticMode(bool on) { m_diagnostic = m_diagnostic || on; }
    bool diagnosticMode() const { return m_diagnostic; }
    void setReferralMode(bool on) { m_referralMode = on; }
    bool referralMode() const { return m_referralMode; }
    bool workingForMasterCard() const { return m_workingForMasterCard; }

    // Money texts in force (currency text, negative form).
    void setAmountFormat(const AmountFormat &format) { m_amounts = format; }
    const AmountFormat &amountFormat() const { return m_amounts; }
    void setGiftCardKinds(QStringList kinds) { m_giftCardKinds = std::move(kinds); }
    // The balance on the chip for chip-mode terminals that keep it there; nothing otherwise.
    void setChipBalance(std::optional<int> balance) { m_chipBalance = balance; }
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    // Projects whose cards belong to the deposit machine: the code is synchronised there first
    // (with the loading panel showing); the hook puts the card to look up into the request.
    using DepositSync = std::function<void(CardLookupRequest &request)>;
    void setDepositSync(DepositSync sync) { m_depositSync = std::move(sync); }

private:
    CardInputContext inputContext() const;
    void refuse(const std::optional<QString> &text);
    void present(const LookupDecision &decision);
    void masterCard(const std::string &projectCode);

    CardLookupHost &m_host;
    CardLookupService m_service;
    BarcodeHelper m_barcodes;
    CustomerSearch &m_search;
    CardPanels m_panels;
    CardRecord m_card;
    CustomerView m_view;
    LookupDecision m_decision;
    AmountFormat m_amounts;
    QStringList m_giftCardKinds;
    std::optional<int> m_chipBalance;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    DepositSync m_depositSync;
    bool m_diagnostic = false;
    bool m_referralMode = false;
    bool m_workingForMasterCard = false;
    bool m_masterCardChosen = false; // the next lookup is the card the master card search chose
    CardLookupRequest m_lastRequest;
};

} // namespace terminal
