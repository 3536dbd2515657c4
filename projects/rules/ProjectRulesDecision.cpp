/*
 * Turns one card's input into a RulesPlan that the main window carries out. decideProjectRules
 * looks up the project's rule row, then runs the automatic zero booking, then the greeting or the
 * once-a-day refusal, then the casino visit or the 48-hour refusal, each step writing into the
 * same plan. RulesState keeps between calls the last card marked for a casino visit and whether a
 * casino card was seen. casinoVisitBooked and casinoCredit serve the step after a casino booking,
 * and the last-visit texts are read through VisitTime.
 */
#include "ProjectRulesDecision.h"

#include "GreetingName.h"
#include "ProjectRuleTable.h"
#include "VisitTime.h"

#include <DisplayText.h>
#include <LanguageTexts.h>
#include <ReplyList.h>
#include <TCrownplay.h>

#include <cstdlib>

namespace projects {
namespace {

using terminal::LanguageTexts;

// The once-a-day refusal is Dutch only: every language gets this text.
constexpr char16_t kOnceADay[] = u"Meer dan \u00e9\u00e9n transactie per dag is niet toegestaan.";
// Dutch and Italian are this terminal's own wording; the others are the project's.
constexpr LanguageTexts kFortyEightHours{{
    u"Niet meer dan 1 transactie toegestaan binnen 48 uur",
    u"Not more than 1 transaction allowed in 48 hours",
    u"Nije dozvoljeno vise od 1 transakcije u narednih 48 sati",
    u"Not more than 1 transaction allowed in 48 hours",
    u"Not more than 1 transaction allowed in 48 hours",
    u"Not more than 1 transaction allowed in 48 hours",
    u"Non \u00e8 consentita pi\u00f9 di 1 transazione in 48 ore",
}};
constexpr char16_t kRecentVisit[] = u"Laatste bijschrijving was minder dan 1 uur geleden";
constexpr char16_t kSameDayPart[] = u"Er zijn al punten bijgeschreven in het huidige dagdeel";

// A visit within this part of a day of the last one is recent (60 minutes and about 6 seconds).
constexpr double kRecentDayFraction = 0.041739004628;
// 0.041739004628 × 86,400,000 is 3,606,249.99…, which the cast truncates to 3,606,249 ms.
constexpr qint64 kRecentMs = static_cast<qint64>(kRecentDayFraction * 24 * 60 * 60 * 1000);
// This is 172,800 seconds, compared against whole hours in fortyEightHoursRefuse.
constexpr qint64 kFortyEightHoursSecs = 48LL * 60 * 60;

// Visits this year above these counts reach the level.
struct Level {
    int above;
    const char16_t *text;
};
// Levels are checked in this order, so the thresholds must stay descending; -1 lets any count from
// 0 up reach brons. For example 51 gives goud, 50 gives zilver and 20 gives brons.
constexpr Level kLevels[] = {{50, u"Level: goud"}, {20, u"Level: zilver"}, {-1, u"Level: brons"}};

QString levelText(int yearVisits)
{
    for (const Level &level : kLevels)
        if (yearVisits > level.above)
            return QString::fromUtf16(level.text);
    // This is reached only for a negative count, which also gets the last level.
    return QString::fromUtf16(kLevels[std::size(kLevels) - 1].text);
}

bool isNumberOne(const QString &text)
{
    QString t = text.trimmed();
    // A comma is read as the decimal point, so "1,0" and "1.00" both count as one. Text that is
    // not a number counts as not one and gives the plural.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && value == 1.0;
}

QString pointWord(const RulesInput &in, bool dutch)
{
    // The word follows the balance box text, not combinedBalance, so a box of "1" gives the
    // singular even when the Dutch line shows another number.
    const bool one = isNumberOne(in.balanceText);
    if (dutch)
        return one ? QStringLiteral(" punt") : QStringLiteral(" punten");
    return one ? QStringLiteral(" point") : QStringLiteral(" points");
}

QString dutchBalance(const RulesInput &in)
{
    return QStringLiteral("Uw saldo is ") + generalNumber(in.combinedBalance) + pointWord(in, true);
}

// " of contant " and half the balance box as money (whole-number halving).
QString cashPart(const RulesInput &in)
{
    // The balance box text is read with 0 given as the default. Integer division halves it, so
    // "25" gives 12 and "27" gives 13, formatted with the card's amount format.
    const int balance = protocol::toIntDefault(in.balanceText.trimmed().toStdString(), 0);
    return QStringLiteral(" of contant ") + terminal::FormatAmount(balance / 2, in.amountFormat);
}

QString cardNumberLine(const RulesInput &in)
{
    return QStringLiteral("Pasnummer ") + QString::number(in.cardNumber);
}

// The greeting of a customer whose personal data is not shown; `emptyName` greets a customer
// without a name in Dutch.
GreetingPanel greetingInsteadOfData(const RulesInput &in, const QString &emptyName)
{
    GreetingPanel panel;
    QString name = greetingName(in.customer, in.language);
    // Any language other than 0 gets English. The English balance line uses the box text as shown
    // and the Dutch one uses combinedBalance. Only the Dutch branch falls back to emptyName, so an
    // unnamed English customer gets "Welcome back " with nothing after it.
    if (in.language != 0) {
        panel.casino1 = QStringLiteral("Welcome back ") + name;
        panel.casino2 = QStringLiteral("Your current balance is ") + in.balanceText + pointWord(in, false);
        panel.casino3 = QStringLiteral("Card number ") + QString::number(in.cardNumber);
    } else {
        if (name.isEmpty())
            name = emptyName;
        panel.casino1 = QStringLiteral("Hallo ") + name;
        panel.casino2 = dutchBalance(in);
        panel.casino3 = cardNumberLine(in);
    }
    return panel;
}

Refusal refusalOf(std::optional<QString> text, int sounds)
{
    return Refusal{std::move(text), sounds};
}

bool onceADayRefuses(const ProjectRule &rule, const RulesInput &in, const QDateTime &now)
{
    bool listed = false;
    // Any listed organisation matches. An empty span, as in every row except 141103, never
    // refuses.
    for (int organisation : rule.oncePerDayOrganisations)
        listed = listed || organisation == in.organizationId;
    if (!listed)
        return false;
    // A text that cannot be read counts as a day long past.
    const std::optional<QDateTime> last = readVisitTime(in.lastVisit);
    // Only calendar dates are compared: a visit at 23:59 yesterday is free, while one at 00:01
    // today refuses.
    return last && last->date() == now.date();
}

bool fortyEightHoursRefuse(const RulesInput &in, const QDateTime &now)
{
    if (in.lastVisit.isEmpty())
        return false;
    // A text that cannot be read leaves the card free to book.
    const std::optional<QDateTime> last = readVisitTime(in.lastVisit);
    if (!last)
        return false;
    // The distance is absolute and cut to whole hours. A visit 47:59 ago is 47 h, and 169,200 <
    // 172,800, so it refuses; exactly 48:00 is allowed. A date alone reads as midnight, so noon
    // the next day is 36 h and refuses.
    const qint64 wholeHours = std::llabs(last->secsTo(now)) / 3600;
    return wholeHours * 3600 < kFortyEightHoursSecs;
}

CasinoVisit casinoVisit(const RulesInput &in, RulesState &state, const QDateTime &now, RulesPlan &plan)
{
    // This is set for every casino card, whatever the visit earns.
    state.casinoTerminal = true;
    const bool existing = !in.hasNoCustomer;

    // A visit earns the day part's points once per day part, and not within an hour of the last;
    // a card's first visit (no last visit) earns them too.
    bool earns = true;
    bool recent = false;
    if (!in.lastVisit.isEmpty()) {
        QString text = in.lastVisit;
        // A date alone, at most 10 characters, is padded to midnight; readVisitMinute then ignores
        // the seconds.
        if (text.size() <= 10)
            text += QStringLiteral(" 00:00:00");
        if (const std::optional<QDateTime> last = readVisitMinute(text)) {
            // A last visit later than now gives a negative span and so counts as recent. An
            // unreadable text earns nothing but is not recent, so it gets the day-part reason.
            recent = last->msecsTo(now) < kRecentMs;
            earns = !TCrownplay::SameDayPart(*last, now);
        } else {
            earns = false;
        }
    }
    // The card marked last earns nothing, even in a new day part, until another card has been
    // marked.
    if (in.cardNumber == state.lastRewardedCard || recent)
        earns = false;
    // The night's day part brings no points: nothing to book, nothing to refuse.
    const int points = TCrownplay::CurrentDayPartPoints(now);

    CasinoVisit visit;
    visit.level = levelText(in.yearVisits);
    // In the earning branch, only existing customers get the centred greeting, with the balance
    // line left empty and the card number hidden. The card is not marked here, so a failed booking
    // leaves it free to earn again.
    if (earns && points > 0) {
        if (existing) {
            GreetingPanel panel;
            panel.place = PanelPlace::Centred;
            const QString name = greetingName(in.customer, in.language);
            if (in.language != 0)
                panel.casino1 = QStringLiteral("Welcome ") + (name.isEmpty() ? QStringLiteral("guest") : name);
            else
                panel.casino1 = QStringLiteral("Hallo ") + (name.isEmpty() ? QStringLiteral("bezoeker") : name);
            panel.casino3Shown = false;
            plan.greeting = panel;
        }
        visit.points = points;
        visit.startIdleTimerAfterBooking = existing;
        return visit;
    }
    // At night the visit earns but there are no points, so only the level is returned and the card
    // stays unmarked.
    if (earns)
        return visit;
    // The card is marked now so that showing it again stays refused.
    state.lastRewardedCard = in.cardNumber;

    // Recent wins over same day part; a refusal for the same card or an unreadable visit uses the
    // day-part text.
    const QString reason = QString::fromUtf16(recent ? kRecentVisit : kSameDayPart);
    GreetingPanel panel = greetingInsteadOfData(in, QStringLiteral("bezoeker"));
    panel.place = PanelPlace::Centred;
    // The balance line gains the cash half, and the card-number line is set to the Dutch text
    // whatever the language.
    panel.casino2 += cashPart(in);
    panel.casino3 = cardNumberLine(in);
    panel.rewardedAlready = reason;
    plan.greeting = panel;
    visit.notice = CasinoNotice{reason};
    visit.display = DisplayBalance{in.combinedBalance, visit.level};
    plan.idleAfterMs = kCasinoIdleMs;
    return visit;
}

} // namespace

// Order matters here. The zero booking returns at once, and the greeting suppresses the once-a-day
// check. After that, casinoVisit may replace the plan.greeting and idleAfterMs set earlier, and
// the 48-hour refusal replaces a once-a-day refusal.
RulesPlan decideProjectRules(const RulesInput &in, RulesState &state, const QDateTime &now)
{
    RulesPlan plan;
    const ProjectRule &rule = projectRule(in.projectCode);
    const bool existing = !in.hasNoCustomer;

    // The != 0 test keeps projects without this rule, whose organisation is 0, from matching
    // organisation 0.
    if (existing && rule.automaticZeroBookingOrganisation != 0
        && in.organizationId == rule.automaticZeroBookingOrganisation) {
        plan.automaticZeroBooking = true;
        return plan;
    }

    const bool greeting = existing && in.hidenawdata && in.cardType == terminal::kLoyaltyCard;
    if (greeting) {
        plan.greeting = greetingInsteadOfData(in, QStringLiteral("klant"));
        plan.clearStatus = true;
    } else if (onceADayRefuses(rule, in, now)) {
        plan.transactionFormAllowed = false;
        plan.refusal = refusalOf(QString::fromUtf16(kOnceADay), 1);
        plan.idleAfterMs = kRefusalIdleMs;
    }

    // Casino and the 48-hour rule exclude each other here: a row with both flags would use only
    // the casino rule.
    if (rule.casino) {
        plan.casino = casinoVisit(in, state, now, plan);
    } else if (rule.fortyEightHours && fortyEightHoursRefuse(in, now)) {
        plan.transactionFormAllowed = false;
        plan.refusal = refusalOf(kFortyEightHours.pickOrKeep(in.language), 2);
        plan.idleAfterMs = kRefusalIdleMs;
    }
    return plan;
}

std::optional<CasinoCredit> casinoCredit(const RulesInput &in)
{
    const ProjectRule &rule = projectRule(in.projectCode);
    // Only the missing-customer case is filtered, so any project with a customer, casino or not,
    // gets a credit.
    if (in.hasNoCustomer && !rule.creditShownWithoutCustomer)
        return std::nullopt;
    CasinoCredit credit;
    // With box "27" and 27.5 this gives "Uw saldo is 27,5 punten of contant € 13,00".
    credit.casino2 = dutchBalance(in) + cashPart(in);
    credit.casino3 = cardNumberLine(in);
    credit.rewardedAlready = QStringLiteral("Bijgeschreven: ") + generalNumber(in.credited);
    credit.display = DisplayBalance{in.combinedBalance, credit.rewardedAlready};
    return credit;
}

void casinoVisitBooked(RulesState &state, int cardNumber)
{
    // This overwrites any earlier mark, so only one card is remembered at a time.
    state.lastRewardedCard = cardNumber;
}

} // namespace projects
