// The project rules after a card and after a booking, each rule as rows of a table, with the
// time passed in.
#include <GreetingName.h>
#include <ProjectRulesDecision.h>

#include <gtest/gtest.h>

#include <functional>

using namespace projects;
using namespace Qt::StringLiterals;

namespace {

// A fixed day, so every expectation is independent of the clock.
const QDate kToday(2026, 3, 14);

// Gives whole minutes on the fixed day, or daysBack days before it.
QDateTime at(int hour, int minute, int daysBack = 0)
{
    return QDateTime(kToday.addDays(-daysBack), QTime(hour, minute));
}

// The card reply's form of a time: "d-m-yyyy hh:nn:ss".
QString visitText(const QDateTime &t)
{
    // Hours are zero-padded here; the day and month are not.
    return t.toString(QStringLiteral("d-M-yyyy hh:mm:ss"));
}

terminal::CustomerData customer(int gender, const QString &first, const QString &prefix, const QString &surname)
{
    terminal::CustomerData c;
    c.genderIndex = gender;
    c.firstName = first;
    c.nameAdd = prefix;
    c.name = surname;
    return c;
}

// Builds an existing customer without a name on card 4711. The box shows "25" while
// combinedBalance is 25.5, so the Dutch balance line reads 25,5 and the cash half is 25/2 = 12.
RulesInput card(const char *project, int organisation = 1)
{
    RulesInput in;
    in.projectCode = project;
    in.organizationId = organisation;
    in.hasNoCustomer = false;
    in.cardNumber = 4711;
    in.balanceText = QStringLiteral("25");
    in.combinedBalance = 25.5;
    // Makes the formatted cash amount start with the euro sign and a blank.
    in.amountFormat.currencyText = QStringLiteral("\u20ac ");
    return in;
}

TEST(GreetingName, ByGenderAndLanguage)
{
    struct Row {
        int gender;
        QString first, initials, prefix, surname;
        int language;
        QString expected;
    };
    // Gender 1 or 2 ignores first names, gender 0 prefers the first name over the initials, and no
    // parts at all give an empty name.
    const Row rows[] = {
        {2, u"Anna"_s, {}, u"van"_s, u"Dijk"_s, 0, u"mevrouw van Dijk"_s},
        {2, u"Anna"_s, {}, u"van"_s, u"Dijk"_s, 1, u"Mrs. van Dijk"_s},
        {1, {}, {}, {}, u"Bos"_s, 0, u"meneer Bos"_s},
        {1, {}, {}, {}, u"Bos"_s, 4, u"Mr. Bos"_s},
        {0, u"Anna"_s, u"A."_s, {}, u"Dijk"_s, 0, u"Anna Dijk"_s},
        {0, {}, u"A.B."_s, u"de"_s, u"Wit"_s, 1, u"A.B. de Wit"_s},
        {0, {}, {}, {}, {}, 0, {}},
    };
    for (const Row &r : rows) {
        terminal::CustomerData c = customer(r.gender, r.first, r.prefix, r.surname);
        // Initials are set here because the helper takes none.
        c.firstLetters = r.initials;
        EXPECT_EQ(greetingName(c, r.language), r.expected) << r.expected.toStdString();
    }
}

// Rule 2: the greeting panel instead of the personal data.
TEST(ProjectRules, GreetingInsteadOfPersonalData)
{
    struct Row {
        const char *what;
        std::function<void(RulesInput &)> change;
        QString casino1, casino2, casino3;
    };
    // English lines use the box text "25" and Dutch lines use combinedBalance 25,5; the unnamed
    // Dutch customer falls back to "klant".
    const Row rows[] = {
        {"Dutch, female with prefix", [](RulesInput &in) { in.customer = customer(2, {}, u"van"_s, u"Dijk"_s); },
         u"Hallo mevrouw van Dijk"_s, u"Uw saldo is 25,5 punten"_s, u"Pasnummer 4711"_s},
        {"English, female with prefix",
         [](RulesInput &in) {
             in.customer = customer(2, {}, u"van"_s, u"Dijk"_s);
             in.language = 1;
         },
         u"Welcome back Mrs. van Dijk"_s, u"Your current balance is 25 points"_s, u"Card number 4711"_s},
        {"Dutch, no name", [](RulesInput &) {}, u"Hallo klant"_s, u"Uw saldo is 25,5 punten"_s,
         u"Pasnummer 4711"_s},
        {"one point",
         [](RulesInput &in) {
             in.balanceText = u"1"_s;
             in.combinedBalance = 1;
         },
         u"Hallo klant"_s, u"Uw saldo is 1 punt"_s, u"Pasnummer 4711"_s},
        {"one point, English",
         [](RulesInput &in) {
             // combinedBalance stays 25.5, but the box "1" alone gives the singular. The unnamed
             // English greeting ends in a blank.
             in.balanceText = u"1"_s;
             in.language = 4;
         },
         u"Welcome back "_s, u"Your current balance is 1 point"_s, u"Card number 4711"_s},
    };
    for (const Row &r : rows) {
        // Project 123456 has no table row, so only the greeting rule can apply.
        RulesInput in = card("123456");
        in.hidenawdata = true;
        r.change(in);
        RulesState state;
        const RulesPlan plan = decideProjectRules(in, state, at(12, 0));
        ASSERT_TRUE(plan.greeting) << r.what;
        EXPECT_TRUE(plan.transactionFormAllowed) << r.what;
        EXPECT_TRUE(plan.clearStatus) << r.what;
        // This is the default place; only the casino rule centres the panel.
        EXPECT_EQ(plan.greeting->place, PanelPlace::BesideTransactionForm) << r.what;
        EXPECT_EQ(plan.greeting->casino1, r.casino1) << r.what;
        EXPECT_EQ(plan.greeting->casino2, r.casino2) << r.what;
        EXPECT_EQ(plan.greeting->casino3, r.casino3) << r.what;
        // The greeting rule never sets the rewarded-already label.
        EXPECT_FALSE(plan.greeting->rewardedAlready) << r.what;
    }
}

// Which rule applies for which card: the automatic zero booking, the greeting, the refusals.
TEST(ProjectRules, WhichRuleApplies)
{
    struct Row {
        const char *what;
        const char *project;
        int organisation;
        std::function<void(RulesInput &)> change;
        bool zeroBooking;
        bool greeting;
        std::optional<QString> refusal; // nothing: no refusal; empty: red with no text of its own
        int sounds = 1;
    };
    const QString onceADay = u"Meer dan \u00e9\u00e9n transactie per dag is niet toegestaan."_s;
    const QString hours48 = u"Not more than 1 transaction allowed in 48 hours"_s;
    // Makes a change that writes the visit in the card reply's form.
    const auto lastVisit = [](QDateTime t) { return [t](RulesInput &in) { in.lastVisit = visitText(t); }; };
    // Every row runs at noon on the fixed day. For 650121 the zero booking returns before the
    // greeting, even with hidenawdata set. The dotted visit is read by readVisitTime, while an
    // unreadable text or a day the month lacks never refuses.
    const Row rows[] = {
        {"650121 existing customer at organisation 1", "650121", 1, [](RulesInput &in) { in.hidenawdata = true; },
         true, false, {}},
        {"650121 other organisation", "650121", 2, [](RulesInput &) {}, false, false, {}},
        {"650121 new customer", "650121", 1, [](RulesInput &in) { in.hasNoCustomer = true; }, false, false, {}},
        {"no greeting without hidenawdata", "123456", 1, [](RulesInput &) {}, false, false, {}},
        {"no greeting for a gift card", "123456", 1,
         [](RulesInput &in) {
             in.hidenawdata = true;
             // A card type of 2 gets no greeting even with hidenawdata on.
             in.cardType = 2;
         },
         false, false, {}},
        {"no greeting for a new customer", "123456", 1,
         [](RulesInput &in) {
             in.hidenawdata = true;
             in.hasNoCustomer = true;
         },
         false, false, {}},
        {"141103 org 96, visit earlier today", "141103", 96, lastVisit(at(8, 30)), false, false, onceADay},
        {"141103 org 90, visit today with dots", "141103", 90,
         [](RulesInput &in) { in.lastVisit = u"14.3.2026 08:30"_s; }, false, false, onceADay},
        {"141103 org 96, visit yesterday", "141103", 96, lastVisit(at(23, 59, 1)), false, false, {}},
        {"141103 other organisation", "141103", 76, lastVisit(at(8, 30)), false, false, {}},
        {"141103 unreadable visit", "141103", 96, [](RulesInput &in) { in.lastVisit = u"gisteren"_s; }, false,
         false, {}},
        {"141103 greeting instead of the limit", "141103", 96,
         [&](RulesInput &in) {
             // The greeting takes the place of the once-a-day refusal, although the visit was
             // earlier today.
             in.hidenawdata = true;
             lastVisit(at(8, 30))(in);
         },
         false, true, {}},
        {"102029 47:59 ago", "102029", 1,
         [&](RulesInput &in) {
             in.language = 1;
             // Two days back at 12:01 is 47:59 before noon, which is 47 whole hours, so the
             // 48-hour rule refuses with two sounds.
             lastVisit(at(12, 1, 2))(in);
         },
         false, false, hours48, 2},
        {"102029 48 hours ago", "102029", 1,
         [&](RulesInput &in) {
             in.language = 1;
             // Exactly 48 hours is 172,800 s, which is not below the limit, so the card may book.
             lastVisit(at(12, 0, 2))(in);
         },
         false, false, {}},
        {"102029 Croatian", "102029", 1,
         [&](RulesInput &in) {
             in.language = 2;
             // Language 2 picks the third text; three hours ago is well inside 48.
             lastVisit(at(9, 0))(in);
         },
         false, false, u"Nije dozvoljeno vise od 1 transakcije u narednih 48 sati"_s, 2},
        {"102029 without a time", "102029", 1,
         [&](RulesInput &in) {
             in.language = 1;
             // A date alone reads as midnight yesterday, 36 hours before noon, so it refuses.
             in.lastVisit = u"13-3-2026"_s;
         },
         false, false, hours48, 2},
        {"102029 no last visit", "102029", 1, [](RulesInput &) {}, false, false, {}},
        {"102029 unreadable visit", "102029", 1, [](RulesInput &in) { in.lastVisit = u"31-2-2026 10:00"_s; },
         false, false, {}},
    };
    for (const Row &r : rows) {
        RulesInput in = card(r.project, r.organisation);
        r.change(in);
        RulesState state;
        const RulesPlan plan = decideProjectRules(in, state, at(12, 0));
        EXPECT_EQ(plan.automaticZeroBooking, r.zeroBooking) << r.what;
        EXPECT_EQ(plan.greeting.has_value(), r.greeting) << r.what;
        EXPECT_EQ(plan.refusal.has_value(), r.refusal.has_value()) << r.what;
        // A refusal always hides the transaction form, and no refusal keeps it allowed.
        EXPECT_EQ(plan.transactionFormAllowed, !r.refusal) << r.what;
        if (plan.refusal && r.refusal) {
            // An absent refusal text compares as an empty string.
            EXPECT_EQ(plan.refusal->text.value_or(QString()), *r.refusal) << r.what;
            EXPECT_EQ(plan.refusal->dialogSounds, r.sounds) << r.what;
            EXPECT_EQ(plan.idleAfterMs, kRefusalIdleMs) << r.what;
        }
        // None of these projects has the casino rule.
        EXPECT_FALSE(plan.casino) << r.what;
    }
}

// Rule 4: casino visits earn the day part's points at most once per day part.
TEST(ProjectRules, CasinoVisits)
{
    struct Row {
        const char *what;
        QDateTime now;
        QString lastVisit;
        int lastRewardedCard;
        std::optional<int> points; // nothing: the visit earns nothing
        QString reason;
    };
    const QString recent = u"Laatste bijschrijving was minder dan 1 uur geleden"_s;
    const QString dayPart = u"Er zijn al punten bijgeschreven in het huidige dagdeel"_s;
    // Card 4711 on project 021119 at the given time. 59 minutes is below the 3,606,249 ms limit
    // and counts as recent, while 61 minutes is not. An unreadable text and a card already marked
    // both give the day-part reason. A date alone is midnight, so at noon it earns 2.
    const Row rows[] = {
        {"last visit in an earlier day part", at(16, 0), visitText(at(9, 0)), 0, 1, {}},
        {"morning day part gives 2", at(9, 59), visitText(at(22, 0, 1)), 0, 2, {}},
        {"last visit without a time", at(12, 0), u"13-3-2026"_s, 0, 2, {}},
        {"same day part", at(14, 0), visitText(at(10, 30)), 0, {}, dayPart},
        {"59 minutes ago in the previous day part", at(15, 30), visitText(at(14, 31)), 0, {}, recent},
        {"61 minutes ago in the previous day part", at(15, 30), visitText(at(14, 29)), 0, 1, {}},
        {"same card again, new day part", at(16, 0), visitText(at(9, 0)), 4711, {}, dayPart},
        {"unreadable last visit", at(16, 0), u"9:00 vandaag"_s, 0, {}, dayPart},
        {"first visit: no last visit", at(16, 0), {}, 0, 1, {}},
    };
    for (const Row &r : rows) {
        RulesInput in = card("021119");
        in.lastVisit = r.lastVisit;
        // Aggregate order: lastRewardedCard, then casinoTerminal.
        RulesState state{r.lastRewardedCard, false};
        const RulesPlan plan = decideProjectRules(in, state, r.now);
        ASSERT_TRUE(plan.casino) << r.what;
        EXPECT_TRUE(state.casinoTerminal) << r.what;
        // An earning visit is marked only once its booking succeeded (casinoVisitBooked).
        EXPECT_EQ(state.lastRewardedCard, r.points ? r.lastRewardedCard : 4711) << r.what;
        EXPECT_TRUE(plan.transactionFormAllowed) << r.what;
        EXPECT_EQ(plan.casino->points, r.points) << r.what;
        ASSERT_TRUE(plan.greeting) << r.what;
        EXPECT_EQ(plan.greeting->place, PanelPlace::Centred) << r.what;
        if (r.points) {
            // The input has no name and language 0, so the greeting falls back to "bezoeker".
            EXPECT_EQ(plan.greeting->casino1, u"Hallo bezoeker"_s) << r.what;
            EXPECT_TRUE(plan.greeting->casino2.isEmpty()) << r.what;
            EXPECT_FALSE(plan.greeting->casino3Shown) << r.what;
            EXPECT_FALSE(plan.casino->notice) << r.what;
            EXPECT_TRUE(plan.casino->startIdleTimerAfterBooking) << r.what;
        } else {
            ASSERT_TRUE(plan.casino->notice) << r.what;
            EXPECT_EQ(plan.casino->notice->text, r.reason) << r.what;
            EXPECT_EQ(plan.greeting->rewardedAlready, r.reason) << r.what;
            EXPECT_EQ(plan.greeting->casino1, u"Hallo bezoeker"_s) << r.what;
            // The box "25" halved to 12 gives the cash part, and the balance is combinedBalance
            // 25,5.
            EXPECT_EQ(plan.greeting->casino2, u"Uw saldo is 25,5 punten of contant \u20ac 12,00"_s) << r.what;
            EXPECT_EQ(plan.greeting->casino3, u"Pasnummer 4711"_s) << r.what;
            EXPECT_EQ(plan.idleAfterMs, kCasinoIdleMs) << r.what;
        }
    }
}

TEST(ProjectRules, CasinoNightVisitBooksNothing)
{
    // 00:00 to 02:00 lies in no day part: nothing to book (a 0 would be refused), nothing to say.
    RulesInput in = card("021119");
    in.lastVisit = visitText(at(22, 0, 1));
    RulesState state;
    const RulesPlan plan = decideProjectRules(in, state, at(1, 0));
    ASSERT_TRUE(plan.casino);
    EXPECT_FALSE(plan.casino->points);
    EXPECT_FALSE(plan.casino->notice);
    // The night branch returns before marking the card, so the state stays 0.
    EXPECT_EQ(state.lastRewardedCard, 0);
}

TEST(ProjectRules, CasinoSameCardTwiceEarnsOnce)
{
    RulesInput in = card("021120");
    in.lastVisit = visitText(at(9, 0));
    RulesState state;
    // The earning visit leaves the card unmarked.
    EXPECT_EQ(decideProjectRules(in, state, at(16, 0)).casino->points, 1);
    // Its booking failed: the card earns when shown again.
    EXPECT_EQ(decideProjectRules(in, state, at(16, 5)).casino->points, 1);
    // This marks 4711, so 21:00 in a later day part still earns nothing for it; only card 4712
    // earns.
    casinoVisitBooked(state, in.cardNumber);
    // The next day part, same card, the service not yet showing the visit.
    EXPECT_FALSE(decideProjectRules(in, state, at(21, 0)).casino->points);
    in.cardNumber = 4712;
    EXPECT_EQ(decideProjectRules(in, state, at(21, 0)).casino->points, 1);
}

TEST(ProjectRules, CasinoLevelsAndEnglishGreeting)
{
    struct Row {
        int visits;
        const char16_t *level;
    };
    // Above 50 is goud and above 20 is zilver, so 50 and 21 are zilver and 20 is brons.
    for (const Row &r : {Row{380, u"Level: goud"}, Row{51, u"Level: goud"}, Row{50, u"Level: zilver"},
                         Row{21, u"Level: zilver"}, Row{20, u"Level: brons"}, Row{0, u"Level: brons"}}) {
        RulesInput in = card("021119");
        in.yearVisits = r.visits;
        in.language = 1;
        in.customer = customer(1, {}, {}, u"Bos"_s);
        in.lastVisit = visitText(at(9, 0));
        RulesState state;
        const RulesPlan plan = decideProjectRules(in, state, at(16, 0));
        EXPECT_EQ(plan.casino->level, QString::fromUtf16(r.level)) << r.visits;
        // Language 1 and gender 1 put "Mr. Bos" after "Welcome".
        EXPECT_EQ(plan.greeting->casino1, u"Welcome Mr. Bos"_s);
    }
    // A visit that earns nothing shows the level on the customer display.
    RulesInput in = card("021119");
    in.yearVisits = 30;
    // The visit is an hour before 16:00: 3,600,000 ms is below 3,606,249, so it is recent and
    // earns nothing.
    in.lastVisit = visitText(at(15, 0));
    RulesState state;
    const RulesPlan plan = decideProjectRules(in, state, at(16, 0));
    ASSERT_TRUE(plan.casino->display);
    EXPECT_EQ(plan.casino->display->secondLine, u"Level: zilver"_s);
    EXPECT_EQ(plan.casino->display->points, 25.5);
}

TEST(ProjectRules, CasinoNewCustomerEarnsWithoutGreeting)
{
    // A new customer still earns the points but gets no greeting and no idle timer after booking.
    RulesInput in = card("021120");
    in.hasNoCustomer = true;
    in.lastVisit = visitText(at(9, 0));
    RulesState state;
    const RulesPlan plan = decideProjectRules(in, state, at(16, 0));
    EXPECT_EQ(plan.casino->points, 1);
    EXPECT_FALSE(plan.greeting);
    EXPECT_FALSE(plan.casino->startIdleTimerAfterBooking);
}

TEST(ProjectRules, CasinoCreditAfterTheBooking)
{
    RulesInput in = card("021119");
    // The box "27" halves to 13 for the cash part, and combinedBalance 27.5 is the balance line.
    in.balanceText = u"27"_s;
    in.combinedBalance = 27.5;
    in.credited = 2;
    std::optional<CasinoCredit> credit = casinoCredit(in);
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->casino2, u"Uw saldo is 27,5 punten of contant \u20ac 13,00"_s);
    EXPECT_EQ(credit->casino3, u"Pasnummer 4711"_s);
    EXPECT_EQ(credit->rewardedAlready, u"Bijgeschreven: 2"_s);
    EXPECT_EQ(credit->display.secondLine, u"Bijgeschreven: 2"_s);
    EXPECT_EQ(credit->idleAfterMs, kCasinoIdleMs);

    in.hasNoCustomer = true;
    EXPECT_TRUE(casinoCredit(in)); // 021119 shows it for every card
    in.projectCode = "021120";
    // 021120 lacks creditShownWithoutCustomer, so a card without a customer gets no credit.
    EXPECT_FALSE(casinoCredit(in));
    in.hasNoCustomer = false;
    in.credited = 1.5;
    // 1.5 shows with a comma, as the balance does.
    EXPECT_EQ(casinoCredit(in)->rewardedAlready, u"Bijgeschreven: 1,5"_s);
}

} // namespace
