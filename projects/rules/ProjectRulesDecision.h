#pragma once

#include <CardRecord.h>
#include <FormatAmount.h>

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace projects {

// What the project rules look at: the card on screen, the settings and the balance box. Filled
// by the main window after a card has been shown and after a booking.
struct RulesInput {
    std::string projectCode;
    int organizationId = 0;
    bool hasNoCustomer = true;
    bool hidenawdata = false;
    int cardType = 1;
    int language = 0;
    terminal::CustomerData customer; // empty without a customer
    QString balanceText;             // the balance box as shown
    double combinedBalance = 0;      // CombinedBalance: points with the card's hundredths
    double credited = 0;             // what the last booking credited
    int cardNumber = 0;
    QString lastVisit;               // CARDLASTVISIT
    int yearVisits = 0;
    terminal::AmountFormat amountFormat;
};

// Kept by the main window between calls for the rest of the run.
struct RulesState {
    int lastRewardedCard = 0; // the card shown last, once its visit is booked or earned nothing
    // Once a casino card has been shown, bookings skip the minimum-reward check.
    bool casinoTerminal = false;
};

enum class PanelPlace {
    BesideTransactionForm, // 400 x 150, 77 below the form's top, 410 left of its left edge
    Centred,               // centred on the main window
};

// pnlCasino with its labels, shown and brought to the front.
struct GreetingPanel {
    PanelPlace place = PanelPlace::BesideTransactionForm;
    QString casino1;
    QString casino2;
    QString casino3;
    bool casino3Shown = true;
    std::optional<QString> rewardedAlready; // lblRewardedAlready shown with this text; hidden when empty
};

// A refusal: red status line (keeping its text when there is none for the language), the same
// on the transaction form, the edit button and the transaction form hidden, the sound "dialog",
// and back to idle after kRefusalIdleMs.
struct Refusal {
    std::optional<QString> text;
    int dialogSounds = 1;
};

// The customer display's balance line ("Saldo: ...") and its second line.
struct DisplayBalance {
    double points = 0;
    QString secondLine;
};

// A casino visit that earns nothing: the reason on the status line (navy), on the transaction
// form and beside the greeting; the transaction form out of sight; "dialog" twice.
struct CasinoNotice {
    QString text;
    static constexpr int kDialogSounds = 2;
};

struct CasinoVisit {
    QString level; // lblLevel
    // The points of the day part, booked as the automatic booking books; nothing when the visit
    // earns nothing.
    std::optional<int> points;
    std::optional<CasinoNotice> notice;
    std::optional<DisplayBalance> display;
    bool startIdleTimerAfterBooking = false; // existing customers go back to idle after the visit
};

inline constexpr int kRefusalIdleMs = 4000;
inline constexpr int kCasinoIdleMs = 8000;
// The automatic bookings wait this long before confirming, so the screen shows the entry.
inline constexpr int kAutomaticBookingWaitMs = 210;

// What the rules decide for one call, in the order the main window carries it out.
struct RulesPlan {
    bool transactionFormAllowed = true;
    // 650121: book "0" at once; the other rules do not run.
    bool automaticZeroBooking = false;
    // The greeting instead of the personal data; it clears the status line.
    bool clearStatus = false;
    std::optional<GreetingPanel> greeting;
    std::optional<Refusal> refusal;
    std::optional<CasinoVisit> casino;
    std::optional<int> idleAfterMs; // the time-out slide-down timer: interval and start
};

// The rules after a card has been shown or a booking finished, as of `now`. Updates `state`
// (the last rewarded card, the casino mark).
RulesPlan decideProjectRules(const RulesInput &in, RulesState &state, const QDateTime &now);

// After a casino visit's booking: the greeting's balance, card number and credit, the display's
// lines and the wait before idle; nothing where the project shows none (021120 without a
// customer). `in` is read after the booking (balance box, CombinedBalance, credited).
struct CasinoCredit {
    QString casino2;
    QString casino3;
    QString rewardedAlready;
    DisplayBalance display;
    int idleAfterMs = kCasinoIdleMs;
};
std::optional<CasinoCredit> casinoCredit(const RulesInput &in);

// A casino visit's booking succeeded: the card earns nothing more until another card was shown.
// Marked only then, so that a visit whose booking failed is earned when the card comes again.
void casinoVisitBooked(RulesState &state, int cardNumber);

} // namespace projects
