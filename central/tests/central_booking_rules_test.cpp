/*
 * Table-driven tests of decideBooking, which turns one terminal booking block, a card record, a
 * project policy, a fixed date and the card's count of bookings today into a decision. Small
 * builders make a default loyalty card, gift card, purchase or redemption. Helpers such as with,
 * inPoints or exactReward copy one of these and change a single field, so each RuleCase states
 * only what differs. The parameterised test checks the refusal code and, only when it is zero, the
 * booked amount and the new balance. A second test checks how much an accepted decision adds to
 * the card's total spent.
 */
#include "BookingRules.h"

#include <gtest/gtest.h>

using namespace central;

namespace {

// Fixed so that expiry cases do not depend on the clock: a gift card expiring on this day is still
// accepted, and one expiring a day earlier is refused.
constexpr std::string_view kToday = "2025-03-14";

// Card 100001 on project 220100 of organisation 1 with five earlier transactions; passing a
// customer of 0 makes it unregistered, which the unregistered-card cases rely on.
CardRecord loyaltyCard(long long balance, long long customer = 1)
{
    CardRecord card;
    card.cardNumber = 100001;
    card.projectCode = "220100";
    card.cardType = kLoyaltyCard;
    card.organizationId = 1;
    card.customerId = customer;
    card.balance = balance;
    card.transactionCount = 5;
    return card;
}

// Built on an unregistered loyalty card. The transaction count matters: in the table a card with
// balance 0 and 3 transactions cannot be topped up unless the policy allows reuse, while one with
// 0 transactions can.
CardRecord giftCard(long long balance, long long transactions, std::string expiry = "2026-01-01")
{
    CardRecord card = loyaltyCard(balance, 0);
    card.cardType = kGiftCard;
    card.transactionCount = transactions;
    card.expiryDate = std::move(expiry);
    return card;
}

// A purchase in cents that the server converts at one point per 100: 1250 books 12 and 99 is
// refused, so only whole units count.
BookingBlock purchase(long long cents)
{
    BookingBlock b;
    b.add = true;
    b.value = cents;
    b.amountInCents = true;
    b.serverComputesReward = true;
    b.rewardUnit = 100;
    b.pointsPerUnit = 1;
    return b;
}

// seenBalance is the balance the terminal showed; in the table it changes the outcome only when
// the policy's checkTerminalBalance is set.
BookingBlock redemption(long long value, long long seenBalance = 0)
{
    BookingBlock b;
    b.add = false;
    b.value = value;
    b.balance = seenBalance;
    return b;
}

// Base policy for every case; cases change one field of a copy through with().
BookingPolicy pointsProject()
{
    BookingPolicy p;
    p.terminalOrganisationId = 1;
    return p;
}

// One table row: decideBooking's inputs, the bookings already made today, and the expected
// refusal, booked amount and new balance. booked and newBalance are only compared when refusal is
// 0.
struct RuleCase {
    const char *label;
    BookingBlock block;
    CardRecord card;
    BookingPolicy policy;
    long long transactionsToday;
    int refusal;
    long long booked;
    long long newBalance;
};

// Test names show the case label, not the bytes of the case.
void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.label;
}


class BookingRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BookingRules, decide)
{
    const RuleCase &c = GetParam();
    const BookingDecision d = decideBooking(c.block, c.card, c.policy, kToday, c.transactionsToday);
    EXPECT_EQ(d.refusal, c.refusal) << c.label;
    // Amounts are checked only for accepted bookings, so refused rows leave them at 0.
    if (c.refusal == 0) {
        EXPECT_EQ(d.booked, c.booked) << c.label;
        EXPECT_EQ(d.newBalance, c.newBalance) << c.label;
    }
}

// Takes the policy by value and returns the changed copy. The parameter is a plain function
// pointer, which is why every lambda in the table captures nothing.
BookingPolicy with(BookingPolicy p, void (*change)(BookingPolicy &))
{
    change(p);
    return p;
}

// The value is then taken as points: 30 adds 30 rather than being divided by 100.
BookingBlock inPoints(BookingBlock b)
{
    b.amountInCents = false;
    return b;
}

// The terminal has already converted the amount, so the value is booked as it stands: 7 books 7.
BookingBlock terminalComputes(BookingBlock b)
{
    b.serverComputesReward = false;
    return b;
}

// A product scan: the price as the value, the product's credit as the exact reward.
BookingBlock exactReward(BookingBlock b, long long reward)
{
    // rewardUnit doubles as the reward. A money project credits it, 400 rather than the price of
    // 1500. A points project still divides by it, so 1500 over 400 books 3.
    b.exactReward = 1;
    b.rewardUnit = reward;
    return b;
}

// On a purchase of 500 (5 points), the table shows bonusA 3 gives 6, bonusB 4 gives 10, and bonusB
// 10 with a referral percentage set gives 5 with no bonus.
BookingBlock withBonus(BookingBlock b, int bonusA, int bonusB)
{
    b.bonusA = bonusA;
    b.bonusB = bonusB;
    return b;
}

// Amounts are shown as money, so purchases book their cents: 1234 on a balance of 500 gives 1734.
BookingPolicy moneyProject()
{
    BookingPolicy p = pointsProject();
    p.currencyDisplay = true;
    return p;
}

CardRecord with(CardRecord c, void (*change)(CardRecord &))
{
    change(c);
    return c;
}

// Boundaries in the table: 999999999 is the largest accepted load and one more is refused. A
// redemption of exactly the balance leaves 0, while one more is refused. A balance one below the
// largest 32-bit signed value cannot take 2 more points.
INSTANTIATE_TEST_SUITE_P(
    Rules, BookingRules,
    ::testing::Values(
        RuleCase{"purchase of 12.50 earns 12 points", purchase(1250), loyaltyCard(100), pointsProject(), 0, 0, 12, 112},
        RuleCase{"points entered are added as they are", inPoints(purchase(30)), loyaltyCard(100), pointsProject(), 0,
                 0, 30, 130},
        RuleCase{"terminal converted already", terminalComputes(purchase(7)), loyaltyCard(0), pointsProject(), 0, 0,
                 7, 7},
        RuleCase{"money project adds the cents", purchase(1234), loyaltyCard(500),
                 with(pointsProject(), [](BookingPolicy &p) { p.currencyDisplay = true; }), 0, 0, 1234, 1734},
        RuleCase{"money project credits an exact reward, not the price", exactReward(purchase(1500), 400),
                 loyaltyCard(2000), moneyProject(), 0, 0, 400, 2400},
        RuleCase{"exact reward on a points project keeps the points rule", exactReward(purchase(1500), 400),
                 loyaltyCard(0), pointsProject(), 0, 0, 3, 3},
        RuleCase{"gift card keeps its load despite an exact reward", exactReward(purchase(2500), 400),
                 giftCard(0, 0), moneyProject(), 0, 0, 2500, 2500},
        RuleCase{"redemption with an exact reward subtracts the value", exactReward(redemption(400), 400),
                 loyaltyCard(2000), moneyProject(), 0, 0, 400, 1600},
        RuleCase{"below one reward unit brings nothing", purchase(99), loyaltyCard(100), pointsProject(), 0, 151, 0, 0},
        RuleCase{"zero value", purchase(0), loyaltyCard(100), pointsProject(), 0, 151, 0, 0},
        RuleCase{"largest value a terminal sends", purchase(999999999), giftCard(0, 0), pointsProject(), 0, 0,
                 999999999, 999999999},
        RuleCase{"gift card load beyond nine digits", purchase(1000000000), giftCard(0, 0), pointsProject(), 0, 200, 0,
                 0},
        RuleCase{"negative value", purchase(-5), loyaltyCard(100), pointsProject(), 0, 200, 0, 0},
        RuleCase{"gift card top-up is money", purchase(2500), giftCard(0, 0), pointsProject(), 0, 0, 2500, 2500},
        RuleCase{"subtract exactly the balance", redemption(100), loyaltyCard(100), pointsProject(), 0, 0, 100, 0},
        RuleCase{"subtract one more than the balance", redemption(101), loyaltyCard(100), pointsProject(), 0, 400, 0,
                 0},
        RuleCase{"required balance not reached", redemption(10), loyaltyCard(300),
                 with(pointsProject(), [](BookingPolicy &p) { p.requiredBalance = 500; }), 0, 450, 0, 0},
        RuleCase{"required balance reached", redemption(10), loyaltyCard(500),
                 with(pointsProject(), [](BookingPolicy &p) { p.requiredBalance = 500; }), 0, 0, 10, 490},
        RuleCase{"unregistered redemption refused", redemption(10), loyaltyCard(100, 0),
                 with(pointsProject(), [](BookingPolicy &p) { p.refuseUnregisteredRedemption = true; }), 0, 327, 0, 0},
        RuleCase{"unregistered purchase still earns", purchase(200), loyaltyCard(100, 0),
                 with(pointsProject(), [](BookingPolicy &p) { p.refuseUnregisteredRedemption = true; }), 0, 0, 2, 102},
        RuleCase{"unregistered card used up its bookings", purchase(200), loyaltyCard(100, 0),
                 with(pointsProject(), [](BookingPolicy &p) { p.allowedUnregisteredTransactions = 5; }), 0, 500, 0, 0},
        RuleCase{"registered card has no such limit", purchase(200), loyaltyCard(100, 9),
                 with(pointsProject(), [](BookingPolicy &p) { p.allowedUnregisteredTransactions = 0; }), 0, 0, 2, 102},
        RuleCase{"terminal saw another balance, check off", redemption(10, 999), loyaltyCard(100), pointsProject(), 0,
                 0, 10, 90},
        RuleCase{"terminal saw another balance, check on", redemption(10, 999), loyaltyCard(100),
                 with(pointsProject(), [](BookingPolicy &p) { p.checkTerminalBalance = true; }), 0, 300, 0, 0},
        RuleCase{"blocked card", purchase(500), with(loyaltyCard(100), [](CardRecord &c) { c.blacklisted = true; }),
                 pointsProject(), 0, 700, 0, 0},
        RuleCase{"company card cannot add", purchase(500),
                 with(loyaltyCard(100), [](CardRecord &c) { c.cardType = kCompanyCard; }), pointsProject(), 0, 700, 0,
                 0},
        RuleCase{"company card subtracts", redemption(40),
                 with(loyaltyCard(100), [](CardRecord &c) { c.cardType = kCompanyCard; }), pointsProject(), 0, 0, 40,
                 60},
        RuleCase{"master card books nothing", redemption(1),
                 with(loyaltyCard(100), [](CardRecord &c) { c.cardType = kMasterCard; }), pointsProject(), 0, 700, 0,
                 0},
        RuleCase{"expired gift card", redemption(100), giftCard(2500, 1, "2025-03-13"), pointsProject(), 0, 700, 0, 0},
        RuleCase{"gift card valid on its expiry day", redemption(100), giftCard(2500, 1, "2025-03-14"),
                 pointsProject(), 0, 0, 100, 2400},
        RuleCase{"used-up gift card cannot be topped up", purchase(1000), giftCard(0, 3), pointsProject(), 0, 700, 0,
                 0},
        RuleCase{"used-up gift card reused where allowed", purchase(1000), giftCard(0, 3),
                 with(pointsProject(), [](BookingPolicy &p) { p.canReuseGiftCard = true; }), 0, 0, 1000, 1000},
        RuleCase{"gift card of another organisation", redemption(100),
                 with(giftCard(2000, 1), [](CardRecord &c) { c.organizationId = 2; }),
                 with(pointsProject(), [](BookingPolicy &p) { p.giftCardOrganisationRequired = true; }), 0, 700, 0, 0},
        RuleCase{"gift card of no organisation is valid everywhere", redemption(100),
                 with(giftCard(2000, 1), [](CardRecord &c) { c.organizationId = 0; }),
                 with(pointsProject(), [](BookingPolicy &p) { p.giftCardOrganisationRequired = true; }), 0, 0, 100,
                 1900},
        RuleCase{"gift card of another organisation, check off", redemption(100),
                 with(giftCard(2000, 1), [](CardRecord &c) { c.organizationId = 2; }), pointsProject(), 0, 0, 100,
                 1900},
        RuleCase{"required balance exactly, redeeming all of it", redemption(500), loyaltyCard(500),
                 with(pointsProject(), [](BookingPolicy &p) { p.requiredBalance = 500; }), 0, 0, 500, 0},
        RuleCase{"daily limit reached", purchase(500), loyaltyCard(100),
                 with(pointsProject(), [](BookingPolicy &p) { p.maxCardTransactionsPerDay = 2; }), 2, 4501, 0, 0},
        RuleCase{"bakery bonus 1 punt adds one point", withBonus(purchase(500), 3, 0), loyaltyCard(120),
                 pointsProject(), 0, 0, 6, 126},
        RuleCase{"bakery bonus 5 punten adds five points", withBonus(purchase(500), 0, 4), loyaltyCard(120),
                 pointsProject(), 0, 0, 10, 130},
        RuleCase{"field 22 is a referral percentage, no bonus", withBonus(purchase(500), 0, 10), loyaltyCard(120),
                 with(pointsProject(), [](BookingPolicy &p) { p.referralPercentage = 10; }), 0, 0, 5, 125},
        RuleCase{"chip terminal sent the points, the bonus on top", withBonus(terminalComputes(purchase(5)), 2, 0),
                 loyaltyCard(120), pointsProject(), 0, 0, 6, 126},
        RuleCase{"balance would overflow", inPoints(purchase(2)), loyaltyCard(2147483646), pointsProject(), 0, 700, 0,
                 0}));

// Only purchase amounts in cents count towards the card's total spent; top-ups and points do not.
TEST(BookingRulesTotalSpent, growsByPurchasesOnly)
{
    // Shows that the total spent does not depend on currency display: a purchase adds its 1250
    // cents on either project type.
    const BookingPolicy money = with(pointsProject(), [](BookingPolicy &p) { p.currencyDisplay = true; });
    const struct {
        const char *label;
        BookingBlock block;
        CardRecord card;
        BookingPolicy policy;
        long long added;
    } cases[] = {
        {"purchase on a points project", purchase(1250), loyaltyCard(100), pointsProject(), 1250},
        {"purchase on a money project", purchase(1250), loyaltyCard(100), money, 1250},
        {"gift card top-up", purchase(2500), giftCard(0, 0), pointsProject(), 0},
        {"gift card top-up on a money project", purchase(2500), giftCard(0, 0), money, 0},
        {"points entered", inPoints(purchase(30)), loyaltyCard(100), pointsProject(), 0},
        {"redemption", redemption(10), loyaltyCard(100), pointsProject(), 0},
    };
    // Each case must be accepted first, since totalSumAdded is only compared for a booking that
    // took place.
    for (const auto &c : cases) {
        const BookingDecision d = decideBooking(c.block, c.card, c.policy, kToday, 0);
        ASSERT_TRUE(d.accepted()) << c.label;
        EXPECT_EQ(d.totalSumAdded, c.added) << c.label;
    }
}

} // namespace
