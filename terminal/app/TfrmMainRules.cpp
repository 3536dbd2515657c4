// The project rules after a card has been shown and after a booking: the decisions come from
// projects/rules; here the main window carries them out (greeting panel, refusals, casino
// visits, the automatic bookings).
#include "TfrmMain.h"

#include <CasinoPanel.h>
#include <DisplayText.h>
#include <CustomerPanel.h>
#include <TfrmTransact.h>

#include <sounds/Sounds.h>

#include <QLabel>
#include <QTimer>

#include <cmath>
#include <exception>

namespace terminal {
namespace {

// Plays the "dialog" sound once per count, so a count of zero or less plays nothing; refusals and
// casino notices pass their own counts.
void playDialog(int times)
{
    for (int i = 0; i < times; ++i)
        framework::sounds::play(QStringLiteral("dialog"));
}

} // namespace

void TfrmMain::buildCasinoPanel()
{
    // The panel is a child of the client area, so Qt deletes it along with that widget.
    m_pnlCasino = new projects::CasinoPanel(m_client);
}

void TfrmMain::hideCasinoPanel()
{
    if (m_pnlCasino)
        m_pnlCasino->hide();
}

// Gathers the card, settings, balance field and last booking that the rules decide on. The card
// must be loaded: m_flow is dereferenced without a check. The customer is copied only when the
// card has one, and credited is filled only after the form has booked.
projects::RulesInput TfrmMain::rulesInput() const
{
    projects::RulesInput in;
    const CardRecord &card = m_flow->card();
    in.projectCode = m_settings.ProjectCode;
    in.organizationId = m_settings.OrganizationId;
    in.hasNoCustomer = card.HasNoCustomer;
    in.hidenawdata = m_settings.hidenawdata;
    in.cardType = card.CardType;
    in.language = m_settings.LanguageId;
    if (card.customer)
        in.customer = *card.customer;
    in.balanceText = mainFields().balance;
    in.combinedBalance = card.CombinedBalance;
    in.cardNumber = card.CardNumber;
    in.lastVisit = card.lastTransaction;
    in.yearVisits = card.YearVisits;
    in.amountFormat = m_amountFormat;
    if (m_transact && m_transact->lastBooked())
        in.credited = m_transact->lastBooked()->booked;
    return in;
}

void TfrmMain::keepCombinedBalanceCurrent()
{
    // Runs only after a booking that returned a new balance for a loaded card.
    if (!m_flow || !m_transact || !m_transact->lastBooked())
        return;
    CardRecord &card = m_flow->card();
    const double newBalance = m_transact->lastBooked()->newBalance;
    // A reply without decimals keeps the card's hundredths.
    const bool whole = newBalance == std::trunc(newBalance);
    // Example: Balance 12, CombinedBalance 12.75 and a reply of 15 is whole, so the result is 15 +
    // 0.75 = 15.75. A reply of 15.40 is taken as it stands.
    card.CombinedBalance = whole ? newBalance + (card.CombinedBalance - card.Balance) : newBalance;
}

// Returns whether the transaction form may be used; with no card loaded, nothing is decided and
// the answer is true. The casino panel is hidden first so that no earlier greeting or credit stays
// up. The flag is cleared so that bookingFinished can tell whether these rules started their own
// idle wait.
bool TfrmMain::ApplyProjectRules()
{
    hideCasinoPanel();
    if (!m_flow)
        return true;
    m_rulesStartedIdleTimer = false;
    const projects::RulesInput in = rulesInput();
    const projects::RulesPlan plan = projects::decideProjectRules(in, m_rulesState, m_env.clock->localNow());
    // The exemption is read after decideProjectRules, which receives m_rulesState and may have
    // updated it.
    if (m_transact)
        m_transact->setRewardExemption(m_rulesState.casinoTerminal);

    // A zero booking ends the rules here: no status clearing, greeting, refusal, casino visit or
    // idle wait follows.
    if (plan.automaticZeroBooking) {
        bookAutomatically(QStringLiteral("0"));
        return plan.transactionFormAllowed;
    }
    if (plan.clearStatus)
        clearStatus();
    if (plan.greeting)
        showGreeting(*plan.greeting);
    if (plan.refusal)
        refuseByRules(*plan.refusal);
    if (plan.casino)
        casinoVisit(*plan.casino, !in.hasNoCustomer);
    if (plan.idleAfterMs)
        startIdleAfter(*plan.idleAfterMs);
    return plan.transactionFormAllowed;
}

void TfrmMain::showGreeting(const projects::GreetingPanel &panel)
{
    m_pnlCasino->showGreeting(panel, m_transact ? m_transact->pos() : QPoint());
}

void TfrmMain::refuseByRules(const projects::Refusal &refusal)
{
    // A refusal without text keeps the current status text but turns it red; the form's status
    // line repeats it.
    setStatus(refusal.text.value_or(m_lblStatus->text()), StatusColour::Red);
    setTransactionFormStatus(m_lblStatus->text());
    if (auto *edit = m_pnlCustomer ? m_pnlCustomer->findChild<QWidget *>(QStringLiteral("btnEdit")) : nullptr)
        edit->hide();
    if (m_transact)
        m_transact->hide();
    m_screen.transactionFormEmbedded = false;
    playDialog(refusal.dialogSounds);
}

void TfrmMain::casinoVisit(const projects::CasinoVisit &visit, bool existingCustomer)
{
    m_pnlCasino->setLevel(visit.level);
    const auto hideCustomerPanel = [this] {
        if (m_pnlCustomer)
            m_pnlCustomer->hide();
        m_screen.customerPanelShown = false;
    };

    // A visit with points is booked at once; an existing customer's panel is hidden before that
    // booking.
    if (visit.points) {
        if (existingCustomer) {
            setStatus(m_lblStatus->text(), StatusColour::Navy);
            hideCustomerPanel();
        }
        const std::optional<transactions::BookingOutcome> outcome = bookAutomatically(QString::number(*visit.points));
        // Only a visit the service booked is marked and shown as credited; a failed one shows its
        // refusal and is earned when the card comes again.
        const bool credited = outcome && outcome->end == transactions::BookingOutcome::End::Replied
            && outcome->reply.success && m_transact->lastBooked() && m_transact->lastBooked()->booked > 0;
        if (credited)
            projects::casinoVisitBooked(m_rulesState, m_flow->card().CardNumber);
        // The rules input is rebuilt after the booking so that its credited amount is the one just
        // booked.
        if (const std::optional<projects::CasinoCredit> credit =
                credited ? projects::casinoCredit(rulesInput()) : std::nullopt) {
            m_pnlCasino->showCredit(*credit);
            startIdleAfter(credit->idleAfterMs);
            if (projects::DotMatrix *display = customerDisplay())
                display->ShowBalance(credit->display.secondLine, credit->display.points,
                                     projects::decimalSeparatorOf(m_settings.LanguageId));
        }
        // The slide-down timer runs with its preset interval, and the flag tells bookingFinished
        // that the wait is already set.
        if (visit.startIdleTimerAfterBooking) {
            m_tmrTimeoutSlideDown->start();
            m_rulesStartedIdleTimer = true;
        }
        return;
    }
    // Without points or a notice, the visit only sets the panel's level.
    if (!visit.notice)
        return;
    const QString &text = visit.notice->text;
    hideCustomerPanel();
    if (visit.display)
        if (projects::DotMatrix *display = customerDisplay())
            display->ShowBalance(visit.display->secondLine, visit.display->points,
                                 projects::decimalSeparatorOf(m_settings.LanguageId));
    setStatus(text, StatusColour::Navy);
    m_pnlCasino->raise();
    setTransactionFormStatus(text);
    // Out of sight and out of reach: no key can book this visit.
    if (m_transact)
        m_transact->hide();
    m_screen.transactionFormEmbedded = false;
    playDialog(projects::CasinoNotice::kDialogSounds);
}

// Books an entry without showing the form and returns nothing when there is no form or card, or
// when the booking throws a std::exception. While m_rulesBooking is set, bookingFinished does not
// run the rules again. The flag is also cleared in the catch so that a failed booking does not
// leave it set.
std::optional<transactions::BookingOutcome> TfrmMain::bookAutomatically(const QString &entry)
{
    if (!m_transact || !m_flow)
        return std::nullopt;
    std::optional<transactions::BookingOutcome> outcome;
    try {
        // The form is prepared for this card even where the lookup did not open it.
        if (m_requestedForm == FormMode::None)
            prepareTransactionFormForCard();
        // The form is placed beside the customer panel only while that panel is visible.
        std::optional<QRect> besidePanel;
        if (m_pnlCustomer && m_pnlCustomer->isVisible())
            besidePanel = m_pnlCustomer->geometry();
        m_rulesBooking = true;
        outcome = m_transact->bookOutOfSight(entry, projects::kAutomaticBookingWaitMs, besidePanel);
        m_rulesBooking = false;
    } catch (const std::exception &) {
        m_rulesBooking = false;
    }
    return outcome;
}

// Unlike the preset wait, this wait uses the rules' own interval; the flag stops bookingFinished
// from replacing it.
void TfrmMain::startIdleAfter(int ms)
{
    m_tmrTimeoutSlideDown->start(ms);
    m_rulesStartedIdleTimer = true;
}

} // namespace terminal
