/*
 * Takes card data or a hand lookup through a service call to the panels and the main form. Input
 * first becomes a CardInputDecision: only a Lookup action reaches the service, while the others
 * show a message box, a red status refusal with the "dialog" sound, or nothing. The reply is read
 * into a CardRecord, decideLookup picks the outcome, and present pushes the view and decision onto
 * whichever panels exist before the host gets the decision. A master-card outcome opens a card
 * number search and runs LookupCard again for the chosen number, with m_masterCardChosen marking
 * that nested lookup.
 */
#include "CardLookupFlow.h"

#include "CustomerPanel.h"
#include "EditableRules.h"
#include "GiftCardPanel.h"
#include "ProjectLayout.h"
#include "SpecialPanel.h"
#include "VehiclePanel.h"

#include <CardProjectRules.h>
#include <CodePage.h>
#include <LookupTexts.h>
#include <Stamps.h>
#include <Translations.h>
#include <dialogs/TPDialog.h>
#include <sounds/Sounds.h>

#include <QLineEdit>

#include <utility>

namespace terminal {
namespace {

// Translation line used as the total-spent caption of the reward header.
constexpr int kTotalSpentLine = 15;
const QString kDialogSound = QStringLiteral("dialog");

// True when there is no panel, no control by that name, a control that is not a QLineEdit, or text
// that is only whitespace. A missing field therefore counts as empty.
bool isEmptyField(const CustomerPanel *panel, const char *name)
{
    const auto *edit = panel ? qobject_cast<const QLineEdit *>(panel->control(QString::fromLatin1(name))) : nullptr;
    return !edit || edit->text().trimmed().isEmpty();
}

} // namespace

// The host and the search are kept by reference and must outlive the flow. The panels are
// QPointers, so a panel that has been deleted reads as null.
CardLookupFlow::CardLookupFlow(CardLookupHost &host, CardLookupService service, BarcodeHelper barcodes,
                               CustomerSearch &search, CardPanels panels)
    : m_host(host),
      m_service(std::move(service)),
      m_barcodes(std::move(barcodes)),
      m_search(search),
      m_panels(std::move(panels))
{
}

// With no customer panel, no registration is being typed.
CardInputContext CardLookupFlow::inputContext() const
{
    const TerminalSettings &s = m_host.settings();
    return {s.ProjectCode, s.BARCODETYPE, s.LanguageId,
            m_panels.customer && m_panels.customer->registrationBeingTyped()};
}

void CardLookupFlow::CardDataReceived(const QString &data)
{
    // Qualified so that it calls the free function of that name, not this member again.
    const CardInputDecision input = terminal::CardDataReceived(data, inputContext(), m_barcodes);
    switch (input.action) {
    case CardInputDecision::Action::Lookup:
        LookupCard(input.request.projectCode, input.request.cardNumber, input.request.cardCode);
        return;
    case CardInputDecision::Action::MessageBox:
        framework::TPDialog::Message(input.text.value_or(QString()));
        return;
    case CardInputDecision::Action::StatusRefusal:
        refuse(input.text);
        return;
    case CardInputDecision::Action::Ignore:
        return;
    }
}

void CardLookupFlow::refuse(const std::optional<QString> &text)
{
    // The refusal is also copied to the transaction form. A text of nullopt keeps the current
    // status text.
    m_host.showStatus(text, StatusColour::Red, true);
    framework::sounds::play(kDialogSound);
}

void CardLookupFlow::LookupCard(const std::string &projectCode, const std::string &cardNumber,
                                const std::string &cardCode)
{
    if (!m_host.lookupMayStart())
        return;
    const CardInputContext context = inputContext();
    if (cardProjectRule(context.projectCode).ignoreWhileRegistering && context.registrationBeingTyped)
        return;
    // std::exchange reads and clears the flag in one step. Only the lookup directly after a master
    // card choice therefore runs with workingForMasterCard true.
    m_workingForMasterCard = std::exchange(m_masterCardChosen, false);
    // resetScreen calls reset(), which keeps the previous card's type. readCardRecord below
    // receives it through m_card.CardType.
    m_host.resetScreen();

    const CardInputDecision prepared = prepareLookup({projectCode, cardNumber, cardCode}, context, m_barcodes);
    switch (prepared.action) {
    case CardInputDecision::Action::Ignore:
        return;
    case CardInputDecision::Action::MessageBox:
        framework::TPDialog::Message(prepared.text.value_or(QString()));
        return;
    case CardInputDecision::Action::StatusRefusal:
        refuse(prepared.text);
        return;
    case CardInputDecision::Action::Lookup:
        break;
    }
    CardLookupRequest request = prepared.request;

    const TerminalSettings &s = m_host.settings();
    m_host.beginServiceCall(lookuptexts::loadingText(s.LanguageId));
    // The hook runs before the request is stored and fetched, so any change it makes reaches both
    // m_lastRequest and the service.
    if (m_depositSync && cardProjectRule(s.ProjectCode).syncsDepositCard)
        m_depositSync(request);
    // Kept for rewardHeader, which compares this project code with the terminal's own.
    m_lastRequest = request;
    const CardLookupResponse response = m_service.fetch(s.ProjectCode, request, m_diagnostic);
    m_host.endServiceCall();

    CardRecord record;
    // Only a Card reply is read; for every other kind the record stays default-constructed.
    if (response.kind == CardLookupResponse::Kind::Card) {
        const CardReadOptions options{s.LanguageId, s.isEntrance(), s.useparentaccount,
                                      cardProjectRule(s.ProjectCode).readsYearVisits, m_chipBalance, s.ProjectCode};
        record = readCardRecord(response.reply, m_service.scrambler(), options, m_card.CardType);
    }
    // The decision is made before m_card is replaced, so it still sees the referrer carried over
    // from the previous card.
    const LookupContext lookup{&s, request, s.LanguageId, m_today(), m_diagnostic, m_referralMode,
                               m_card.ReferrerCardNumber};
    const LookupDecision decision = decideLookup(lookup, response, record);
    // The fresh record carries no referrer, so the one held across cards is copied back in.
    if (response.kind == CardLookupResponse::Kind::Card) {
        const int referrer = m_card.ReferrerCardNumber;
        m_card = record;
        m_card.ReferrerCardNumber = referrer;
    }

    switch (decision.outcome) {
    // The card only becomes the referrer: its view is not built and the panels are not presented.
    case LookupOutcome::ReferrerRecorded:
        m_card.ReferrerCardNumber = record.CardNumber;
        m_decision = decision;
        m_host.applyDecision(m_decision);
        return;
    // The host gets this decision first. The nested LookupCard inside masterCard then presents the
    // chosen card on its own.
    case LookupOutcome::MasterCardSearch:
        m_decision = decision;
        m_host.applyDecision(m_decision);
        masterCard(prepared.request.projectCode);
        return;
    default:
        break;
    }
    // Other reply kinds keep the current view, which reset() left empty.
    if (response.kind == CardLookupResponse::Kind::Card)
        m_view = ShowCardReply({&s, &m_card, m_today(), m_amounts, m_giftCardKinds});
    present(decision);
}

void CardLookupFlow::masterCard(const std::string &projectCode)
{
    const int language = m_host.settings().LanguageId;
    // The last field asks for Dutch labels when the language id is 0.
    const std::optional<QString> chosen = m_search.chooseCardNumber({projectCode, language, language == 0});
    // A cancelled or empty search clears the card type, so the next card is not treated as one
    // following a master card.
    if (!chosen) {
        m_card.CardType = 0;
        return;
    }
    m_masterCardChosen = true;
    // The chosen number goes through protocol::zeroFill with width 6 and is looked up with no card
    // code.
    LookupCard(projectCode, protocol::zeroFill(toWire(*chosen), 6), std::string(protocol::kNoCardCode));
    // A chosen card that could not be read (unknown, refused, no connection) leaves the master
    // card's type behind; the next card presented is then no card chosen for a master card.
    if (m_card.CardType == kMasterCard)
        m_card.CardType = 0;
}

void CardLookupFlow::present(const LookupDecision &decision)
{
    m_decision = decision;
    const TerminalSettings &s = m_host.settings();
    if (CustomerPanel *panel = m_panels.customer) {
        panel->showView(m_view);
        // This runs after showView, so the birth-date and mobile emptiness checks see the new
        // card's values.
        panel->applyEditState(SetCustomerPanelEditable({decision.customerPanelEditable, s.ProjectCode,
                                                        !m_card.HasNoCustomer, s.LanguageId,
                                                        isEmptyField(panel, "edtDateBirth"),
                                                        isEmptyField(panel, "edtMobile")}));
        panel->showButtons(decision.buttons);
        panel->showVehicleButton(decision.vehicleButton);
        // Enabled while a button of the panel can be used; read-only data needs no input.
        panel->setEnabled(decision.customerPanelEnabled || decision.buttons.link);
        panel->setVisible(decision.panel == CardPanel::Customer);
        if (decision.focus == LookupFocus::Surname)
            panel->focusSurname();
    }
    if (VehiclePanel *vehicle = m_panels.vehicle) {
        vehicle->showView(m_view);
        // The vehicle panel shows only alongside the customer panel.
        vehicle->setVisible(decision.panel == CardPanel::Customer && decision.vehiclePanel);
    }
    if (GiftCardPanel *gift = m_panels.giftCard) {
        gift->showView(m_view);
        gift->setVisible(decision.panel == CardPanel::GiftCard);
    }
    if (SpecialPanel *special = m_panels.special) {
        special->showView(m_view);
        special->setVisible(decision.panel == CardPanel::Special);
    }
    // Either a text or a colour is enough; the part left as nullopt keeps its current value on the
    // status line.
    if (decision.status || decision.colour)
        m_host.showStatus(decision.status, decision.colour, decision.statusToTransactionForm);
    if (!decision.sound.isEmpty())
        framework::sounds::play(decision.sound);
    if (decision.messageBox) {
        if (decision.information)
            framework::TPDialog::Information(*decision.messageBox, 0);
        else
            framework::TPDialog::Message(*decision.messageBox);
    }
    // The host gets the decision last, after the panels, the sound and any dialog.
    m_host.applyDecision(m_decision);
}

void CardLookupFlow::reset()
{
    const int cardType = m_card.CardType;
    // The referrer survives a reset only in referral mode; otherwise it drops to 0.
    const int referrer = m_referralMode ? m_card.ReferrerCardNumber : 0;
    m_card = CardRecord{};
    m_card.CardType = cardType; // the next lookup's PreviousCardType
    m_card.ReferrerCardNumber = referrer;
    m_view = CustomerView{};
    m_decision = LookupDecision{};
    if (CustomerPanel *panel = m_panels.customer) {
        panel->clear();
        panel->hide();
    }
    // The vehicle panel is only cleared here; present sets its visibility on the next card.
    if (VehiclePanel *vehicle = m_panels.vehicle)
        vehicle->clear();
    if (GiftCardPanel *gift = m_panels.giftCard) {
        gift->clear();
        gift->hide();
    }
    if (SpecialPanel *special = m_panels.special) {
        special->clear();
        special->hide();
    }
}

void CardLookupFlow::applyProjectLayout()
{
    if (CustomerPanel *panel = m_panels.customer)
        panel->applyLayout(ApplyProjectLayout(m_host.settings()));
}

namespace {

// The balance header's hint of the project's layout ("Saldo", "Balance", ...).
QString balanceHint(const TerminalSettings &s)
{
    // "Saldo" is used when the layout gives no hint.
    return ApplyProjectLayout(s).balanceHint.value_or(QStringLiteral("Saldo"));
}

} // namespace

std::optional<QString> CardLookupFlow::cardBalanceHeader(LookupOutcome outcome) const
{
    const TerminalSettings &s = m_host.settings();
    // A gift card shows its credit, and only with currency display on. A special card always shows
    // its balance.
    if (outcome == LookupOutcome::GiftCard && s.CurrencyDisplay)
        return balanceHint(s) + QStringLiteral(": ") + m_view.credit;
    if (outcome == LookupOutcome::SpecialCard)
        return balanceHint(s) + QStringLiteral(": ") + m_view.balance;
    return std::nullopt;
}

RewardHeader CardLookupFlow::rewardHeader() const
{
    const TerminalSettings &s = m_host.settings();
    RewardHeaderInput input;
    input.projectCode = s.ProjectCode;
    input.lookupProjectCode = m_lastRequest.projectCode;
    input.cardType = m_card.CardType;
    input.projectType = s.PROJECTTYPE;
    input.rewardPerUnitText = m_view.rewardPerUnit;
    input.transactionsText = m_view.nbrTransaction;
    input.balanceText = m_view.balance;
    input.totalSpentText = m_view.totalSum;
    input.balanceHint = balanceHint(s);
    input.totalSpentCaption = TranslationLine(kTotalSpentLine);
    RewardHeader header = SetRewardHeader(input);
    // A tier project whose condition fails leaves the header as the card reply set it (102080:
    // the holder's own reward percentage).
    if (!header.text)
        header.text = m_view.transactionHeader;
    return header;
}

} // namespace terminal
