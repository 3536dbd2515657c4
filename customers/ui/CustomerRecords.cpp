/*
 * Adds card linking, balance merging and referral capture to the customer panel, and creates a
 * CustomerEditor on the same panel, host, flow and service. Both objects are children of the
 * panel. The merge and referral buttons sit on a client widget and show only on the idle screen:
 * afterLookup hides them once a loyalty, gift or special card is shown, and the panel's clearing
 * signal brings them back. Merging and referral read cards through SecondCardSource and pass them
 * to the card lookup flow, reading the card record back after each CardDataReceived call. Both
 * turn the flow's referral mode off when they end.
 */
#include "CustomerRecords.h"

#include "TfrmSearchCustomerExt.h"

#include <CustomerReplies.h>
#include <CustomerRules.h>

#include <CardLookupFlow.h>
#include <CardTypes.h>
#include <CustomerPanel.h>
#include <FormatAmount.h>
#include <Stamps.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>

#include <QPushButton>
#include <QScopeGuard>

namespace customers {
namespace {

// A merge goes ahead only when both the old and the new scanned text have exactly this length.
constexpr qsizetype kBarcodeLength = 14;
constexpr QSize kActionButtonSize(220, 44);

const QString kWrongCardType = QStringLiteral("Incorrect pastype voor deze operatie");

// Both balances as money with two decimals.
QString mergeQuestion(int oldCard, int oldBalance, int newCard, int newBalance, const terminal::AmountFormat &format)
{
    // Amounts are in cents and are formatted by formatCents with the flow's amount format.
    const auto money = [&format](long long cents) { return terminal::formatCents(cents, format); };
    return QStringLiteral("\r\nWilt u het saldo van pasnummer %1 (%2) samenvoegen met het saldo van pasnummer %3 (%4)?"
                          "\r\n\r\nHet nieuwe saldo van pasnummer %3 zal dan %5 worden\r\nen pasnummer %1 wordt dan "
                          "geblokkeerd.\r\n\r\nKlik op Ja om het samenvoegen van saldi te bevestigen...")
        .arg(QString::number(oldCard), money(oldBalance), QString::number(newCard), money(newBalance),
             money(static_cast<long long>(oldBalance) + newBalance));
}

} // namespace

CustomerRecords::CustomerRecords(terminal::CustomerPanel &panel, terminal::CardLookupHost &host,
                                 terminal::CardLookupFlow &flow, CustomerService service, EditorHooks hooks,
                                 std::unique_ptr<SecondCardSource> cards, QWidget *veilOver)
    : QObject(&panel), m_panel(&panel), m_host(host), m_flow(flow), m_service(service), m_veilOver(veilOver),
      m_editor(new CustomerEditor(panel, host, flow, std::move(service), std::move(hooks))),
      m_cards(std::move(cards))
{
    connect(&panel, &terminal::CustomerPanel::linkClicked, this, &CustomerRecords::btnLinkClick);
    // The screen's reset empties the panel: the idle screen offers the buttons again.
    connect(&panel, &terminal::CustomerPanel::clearing, this, [this] {
        m_cardShown = false;
        placeActionButtons();
    });
}

void CustomerRecords::buildActionButtons(QWidget *client)
{
    // The client is held as a QPointer, so placeActionButtons does nothing once the client is
    // gone.
    m_client = client;
    const auto makeButton = [this, client](const char *name, const QString &text, void (CustomerRecords::*click)()) {
        auto *button = new QPushButton(text, client);
        button->setObjectName(QString::fromLatin1(name));
        // Created hidden; placeActionButtons decides whether it shows.
        button->hide();
        connect(button, &QPushButton::clicked, this, click);
        return button;
    };
    m_btnMergeBalances =
        makeButton("btnMergeBalances", QStringLiteral("Saldi samenvoegen"), &CustomerRecords::btnMergeBalancesClick);
    m_btnKlantAanbrengen =
        makeButton("btnKlantAanbrengen", QStringLiteral("Klant aanbrengen"), &CustomerRecords::btnKlantAanbrengenClick);
    placeActionButtons();
}

void CustomerRecords::placeActionButtons()
{
    if (!m_client || !m_btnMergeBalances || !m_btnKlantAanbrengen)
        return;
    const terminal::TerminalSettings &s = m_host.settings();
    const QList<std::pair<QPushButton *, bool>> buttons = {{m_btnMergeBalances, mergeButtonShown(s)},
                                                          {m_btnKlantAanbrengen, referralButtonShown(s)}};
    // Buttons stack from the vertical centre downwards: on a client 600 high the first top is
    // (600-44)/2 = 278 and the next is 278+44+8 = 330.
    int top = (m_client->height() - kActionButtonSize.height()) / 2;
    for (const auto &[button, offered] : buttons) {
        // A button that is not offered stays hidden and takes no place, so the next one starts at
        // the centre.
        button->setVisible(offered && !m_cardShown);
        if (!offered)
            continue;
        button->setGeometry((m_client->width() - kActionButtonSize.width()) / 2, top, kActionButtonSize.width(),
                            kActionButtonSize.height());
        // Raised so it sits above the client's other children.
        button->raise();
        top += kActionButtonSize.height() + 8;
    }
}

void CustomerRecords::afterLookup(const terminal::LookupDecision &decision)
{
    m_editor->afterLookup(decision);
    using terminal::LookupOutcome;
    // Only these outcomes hide the buttons; any other outcome leaves m_cardShown as it was.
    if (decision.outcome == LookupOutcome::LoyaltyCard || decision.outcome == LookupOutcome::GiftCard
        || decision.outcome == LookupOutcome::SpecialCard) {
        m_cardShown = true;
        placeActionButtons();
    }
}

bool CustomerRecords::mergeButtonShown(const terminal::TerminalSettings &settings)
{
    return customers::mergeButtonShown(settings.ProjectCode, settings.OrganizationId);
}

bool CustomerRecords::referralButtonShown(const terminal::TerminalSettings &settings)
{
    return customerRecordsRule(settings.ProjectCode).referralButton;
}

bool CustomerRecords::customerShown() const
{
    return m_panel && !m_panel->isHidden();
}

void CustomerRecords::btnLinkClick()
{
    if (!m_panel)
        return;
    m_panel->hideFieldWarning();
    // The panel stays hidden while the search form is open and comes back only on cancel; on OK
    // the new lookup decides what shows.
    m_panel->hide();
    const int card = m_flow.card().CardNumber;
    const terminal::TerminalSettings &s = m_host.settings();
    // The form is parented to the window of the veil widget, or has no parent when there is none.
    TfrmSearchCustomerExt form(m_service, s.ProjectCode, s.LanguageId, m_veilOver ? m_veilOver->window() : nullptr);
    form.setLinkMode(card);
    if (m_keyboard)
        form.setKeyboard(m_keyboard());
    if (framework::ShowVeiled(&form, m_veilOver) != framework::mrOk) {
        m_panel->show(); // nothing changed: the card stays on screen
        return;
    }
    // The same card number is looked up again so that the linked customer shows.
    m_flow.LookupCard(s.ProjectCode, protocol::zeroFill(card, 6), std::string(protocol::kNoCardCode));
}

void CustomerRecords::btnMergeBalancesClick()
{
    // Merging is an idle-screen action; a visible customer panel stops it.
    if (customerShown())
        return;
    // Whichever return mergeBalances takes, referral mode is off once this method ends.
    const auto referralOff = qScopeGuard([this] { m_flow.setReferralMode(false); });
    mergeBalances();
}

void CustomerRecords::mergeBalances()
{
    const std::optional<QString> oldText = m_cards->cardFor(QStringLiteral("Scan pas oude pas..."));
    if (!oldText)
        return;
    // The old card goes through the normal lookup, which fills the card record and lastDecision
    // that oldCardRefusal reads.
    m_flow.CardDataReceived(*oldText);
    // The old card is checked before the new one is asked for: a blocked (or merged) card, a card
    // of another kind or one the service refused would only be refused after "Ja".
    if (const auto refusal = oldCardRefusal()) {
        // An empty refusal means the lookup already told the user, so only a non-empty text is
        // shown here.
        if (!refusal->isEmpty())
            framework::TPDialog::Message(*refusal);
        return;
    }
    // Number and balance are taken now because the new card's lookup replaces the card record.
    const int oldCard = m_flow.card().CardNumber;
    const int oldBalance = m_flow.card().Balance;

    m_flow.setReferralMode(false);
    const std::optional<QString> newText = m_cards->cardFor(QStringLiteral("Scan pas nieuwe pas..."));
    if (!newText)
        return;
    // Comparing the raw texts catches the same card scanned twice before a second lookup runs.
    if (*oldText == *newText) {
        framework::TPDialog::Message(QStringLiteral("Zelfde pas is twee maal gescand!"));
        return;
    }
    m_flow.CardDataReceived(*newText);
    if (m_flow.card().CardType != protocol::kLoyaltyCard) {
        framework::TPDialog::Message(kWrongCardType);
        return;
    }
    // Scans of another length stop without a message, after both lookups have run.
    if (oldText->size() != kBarcodeLength || newText->size() != kBarcodeLength)
        return;
    const int newCard = m_flow.card().CardNumber;
    const int newBalance = m_flow.card().Balance;
    if (oldCard <= 0 || newCard <= 0)
        return;

    const QString question = mergeQuestion(oldCard, oldBalance, newCard, newBalance, m_flow.amountFormat());
    // Only mrOk from the question sends the merge.
    if (framework::TPDialog::Question(question) != framework::mrOk)
        return;
    const CallResult result = m_service.merge(m_host.settings().ProjectCode, oldCard, newCard);
    if (!result.body) {
        // Never sent again from here: without a reply the merge may have happened.
        framework::TPDialog::Message(
            result.failure == protocol::ServiceError::Kind::NoReply
                ? QStringLiteral("Geen antwoord van de server: onbekend of de saldi zijn samengevoegd. Controleer "
                                 "pasnummer %1 voordat u het opnieuw probeert.")
                      .arg(newCard)
                : QStringLiteral("Geen verbinding met de server: de saldi zijn niet samengevoegd."));
        return;
    }
    // readMergeReply sorts the body into one of the four answers handled below.
    const MergeAnswer answer = readMergeReply(*result.body);
    switch (answer.reply) {
    case MergeReply::Merged:
        framework::TPDialog::Information(
            QStringLiteral("Saldi zijn succesvol samen gevoegd op pasnummer %1").arg(newCard), 0);
        // The new card is looked up again so that its merged balance shows.
        m_flow.CardDataReceived(*newText);
        return;
    case MergeReply::BothRegistered:
        framework::TPDialog::Message(
            QStringLiteral("Beide pasnummers zijn reeds geregistreerd. Samenvoegen saldi is niet mogelijk."));
        return;
    case MergeReply::Refused:
        framework::TPDialog::Message(mergeRefusalText(answer.errorCode));
        return;
    // An answer the reader could not place is treated as an unknown outcome, and the user is asked
    // to check the new card first.
    case MergeReply::Nothing:
        framework::TPDialog::Message(
            QStringLiteral("Onbekend antwoord van de server: onbekend of de saldi zijn samengevoegd. Controleer "
                           "pasnummer %1 voordat u het opnieuw probeert.")
                .arg(newCard));
        return;
    }
}

std::optional<QString> CustomerRecords::oldCardRefusal() const
{
    const terminal::LookupDecision &looked = m_flow.lastDecision();
    const terminal::CardRecord &card = m_flow.card();
    // The lookup has shown its own message box for a failed call.
    if (looked.outcome == terminal::LookupOutcome::NoConnection)
        return QString();
    if (looked.outcome == terminal::LookupOutcome::Refused) {
        // A refusal without a status text reads "niet gevonden".
        const QString why = looked.status.value_or(QString()).trimmed();
        return QStringLiteral("Oude pas: %1. Samenvoegen saldi is niet mogelijk.")
            .arg(why.isEmpty() ? QStringLiteral("niet gevonden") : why);
    }
    // A blacklisted card is refused before the type checks run.
    if (card.Blacklisted)
        return QStringLiteral("Oude pas %1 is geblokkeerd of al samengevoegd. Samenvoegen saldi is niet mogelijk.")
            .arg(card.CardNumber);
    // Any outcome other than LoyaltyCard, a card type other than loyalty, or a card number of 0 or
    // less gives the wrong-type text.
    if (looked.outcome != terminal::LookupOutcome::LoyaltyCard || card.CardType != protocol::kLoyaltyCard
        || card.CardNumber <= 0)
        return kWrongCardType;
    return std::nullopt;
}

void CustomerRecords::btnKlantAanbrengenClick()
{
    if (customerShown())
        return;
    const auto referralOff = qScopeGuard([this] { m_flow.setReferralMode(false); });
    const std::optional<QString> introducer =
        m_cards->cardFor(QStringLiteral("Scan pas van klant die nieuwe klant aanbrengt..."));
    if (!introducer)
        return;
    // Cleared first, so that a referrer left from an earlier scan cannot pass the check below.
    m_flow.card().ReferrerCardNumber = 0;
    // The introducer's scan is looked up with referral mode on; the check below reads
    // ReferrerCardNumber back from the card record.
    m_flow.setReferralMode(true);
    m_flow.CardDataReceived(*introducer);
    // Only a recorded introducer goes on; otherwise the new card would be taken for the introducer.
    if (m_flow.card().ReferrerCardNumber <= 0)
        return;
    // Referral mode is off while the second card is read from the source and on again for its
    // lookup.
    m_flow.setReferralMode(false);
    const std::optional<QString> newCard = m_cards->cardFor(QStringLiteral("Scan pas nieuwe pas..."));
    if (!newCard)
        return;
    m_flow.setReferralMode(true);
    m_flow.CardDataReceived(*newCard);
}

} // namespace customers
