// The booking's pure rules: reply reading, conversions, ConfirmAmount's checks, the chip record,
// service code texts, levels and visits.
#include "BookingConversions.h"
#include "BookingMessages.h"
#include "BookingReply.h"
#include "BookingTestSupport.h"
#include "ConfirmAmount.h"
#include "LevelAfterBooking.h"
#include "ProjectDeviations.h"
#include "VisitResult.h"

#include <TerminalSettings.h>

#include <gtest/gtest.h>

namespace transactions {
namespace {

using testing::kEuroAmount;

// Each reply is read in plain form or bar form, and every field is compared; -1 marks a number
// that could not be read, and valuesRead is true only when both numbers were read.
TEST(BookingReply, ReadsNewBalanceAndBookedValue)
{
    struct Case {
        const char *reply;
        bool barForm;
        bool success;
        int newBalance;
        int booked;
        bool valuesRead; // both numbers could be read
    };
    // Leading spaces and a trailing CR LF are ignored and the key is matched in any case. A value
    // beyond 32 bits, or -2147483648, gives -1 rather than a wrapped number. In bar form the
    // decimals are cut off, so 12.5 books 12, and 1e12 is not read as the booked value.
    const Case cases[] = {
        {"SUCCESS=1255;BOOKED=5", false, true, 1255, 5, true},
        {"SUCCESS=1250;BOOKED=-50", false, true, 1250, 50, true},  // booked as its absolute value
        {"SUCCESS=-20;BOOKED=0", false, true, -20, 0, true},
        {"  SUCCESS=3734;BOOKED=1234\r\n", false, true, 3734, 1234, true},
        {"SUCCESS=1250", false, true, -1, 1250, false},            // no ';': no new balance, all of it booked
        {"success=1250;x", false, true, 1250, -1, false},
        {"SUCCESS=abc", false, true, -1, -1, false},
        {"SUCCESS=abc;BOOKED=", false, true, -1, -1, false},
        {"SUCCESS=abc;BOOKED=5", false, true, -1, 5, false},
        {"SUCCESS=99999999999;BOOKED=5", false, true, -1, 5, false}, // beyond 32 bits
        {"SUCCESS=1250;BOOKED=-2147483648", false, true, 1250, -1, false}, // no positive counterpart
        {"SUCCESS=1250;BOOKED=2147483647", false, true, 1250, 2147483647, true},
        {"SUCCESS=12.5|1312.75", true, true, 1312, 12, true},      // booked|new balance, decimals
        {"SUCCESS=12,5|x", true, true, -1, 12, false},
        {"SUCCESS=12.5", true, true, -1, 12, false},
        {"SUCCESS=1e12|5", true, true, 5, -1, false},
        {"ERROR=400", false, false, -1, -1, false},
        {"", false, false, -1, -1, false},
    };
    // The reply text is streamed with every check, so a failing row names itself.
    for (const Case &c : cases) {
        const BookingReply r = parseBookingReply(c.reply, c.barForm);
        EXPECT_EQ(r.success, c.success) << c.reply;
        EXPECT_EQ(r.newBalance, c.newBalance) << c.reply;
        EXPECT_EQ(r.booked, c.booked) << c.reply;
        EXPECT_EQ(r.valuesRead, c.valuesRead) << c.reply;
    }
    // The bar form also keeps the new balance with its decimals, beside the cut-off 1312 checked
    // above.
    EXPECT_DOUBLE_EQ(parseBookingReply("SUCCESS=12.5|1312.75", true).newBalanceDecimal, 1312.75);
}

// A reply starting with ERROR= sets error and code, in any case and up to the line end. A missing
// or unreadable number leaves code 0. CODE= sets the code without an error, and any other text
// sets neither.
TEST(BookingReply, ErrorCodes)
{
    struct Case {
        const char *reply;
        bool error;
        int code;
    };
    const Case cases[] = {
        {"ERROR=400", true, 400},      {"error=4501\r\nmore", true, 4501}, {"ERROR=abc", true, 0},
        {"ERROR", true, 0},            {"CODE=327", false, 327},           {"nonsense", false, 0},
    };
    for (const Case &c : cases) {
        const BookingReply r = parseBookingReply(c.reply, false);
        EXPECT_EQ(r.error, c.error) << c.reply;
        EXPECT_EQ(r.code, c.code) << c.reply;
    }
}

TEST(BookingConversions, PointsSponsorShareAndBonuses)
{
    // 12.34 at 1 point per 1.00 with 10 % to the sponsor: 12 points, share Trunc(1.2) = 1, 11 booked.
    PointsConversion c = convertToPoints(1234, 100, 1, 10);
    EXPECT_EQ(c.value, 11);
    EXPECT_EQ(c.sponsorShare, 1);
    EXPECT_FALSE(c.tooSmall);

    c = convertToPoints(99, 100, 1, 10); // 0 points: nothing for the sponsor
    EXPECT_EQ(c.value, 0);
    // Taken with the other cases, tooSmall is raised when a nonzero sponsor percentage gives a
    // zero share, and stays clear when the percentage is 0.
    EXPECT_TRUE(c.tooSmall);

    c = convertToPoints(2900, 100, 1, 1); // 29 × 1 % would be 0.28999… in floating point
    EXPECT_EQ(c.value, 29);
    // The share of 0.29 cuts to 0, so all 29 points stay booked, and tooSmall is still raised.
    EXPECT_EQ(c.sponsorShare, 0);
    EXPECT_TRUE(c.tooSmall);

    c = convertToPoints(1234, 0, 1, 0); // no reward unit: the value stays
    EXPECT_EQ(c.value, 1234);
    EXPECT_FALSE(c.tooSmall);

    // The bonus adds 10 % and rounds halves up: 15 gives 16.5 and so 17, while 14 gives 15.4 and
    // so 15.
    EXPECT_EQ(withTenPercentBonus(1000), 1100);
    EXPECT_EQ(withTenPercentBonus(15), 17); // 1.5 rounds up
    EXPECT_EQ(withTenPercentBonus(14), 15);
    // The 5 % credit drops fractions: 19 gives 0.95 and so 0.
    EXPECT_EQ(linkedCardCredit(1000), 50);
    EXPECT_EQ(linkedCardCredit(19), 0);
}

// Each test changes settings and input step by step, so every later call inherits the values set
// before it.
class ConfirmAmountTest : public ::testing::Test {
protected:
    ConfirmAmountTest()
    {
        settings.ProjectCode = "220100";
        settings.rewardtype = 1;
        settings.rewardunit = 100;
        settings.pointsperunit = 1;
    }

    // Only add, text and mode are written here; card type, balance, language and display choices
    // keep whatever the test set last.
    ConfirmResult confirm(bool add, const char *text, EntryMode mode = EntryMode::WholeNumber)
    {
        input.add = add;
        input.entryText = QString::fromLatin1(text);
        input.mode = mode;
        return confirmAmount(input, settings, kEuroAmount);
    }

    terminal::TerminalSettings settings;
    // The member initializer runs before the constructor body, which is why withBalance is static.
    ConfirmInput input = withBalance(1250);

    static ConfirmInput withBalance(long long balance)
    {
        ConfirmInput in;
        in.balance = balance;
        in.language = 1;
        return in;
    }
};

// The company card's add is refused although "500" is valid, so the card rule comes before the
// text checks. 99 is below the reward unit of 100. The gift card accepts 99 because it earns no
// reward. Subtracting exactly the balance of 1250 passes, and 1251 does not.
TEST_F(ConfirmAmountTest, RefusalsInTheirOrder)
{
    struct Case {
        const char *name;
        int cardType;
        bool add;
        const char *text;
        ConfirmResult::Kind kind;
        const char *status;
    };
    using K = ConfirmResult::Kind;
    const Case cases[] = {
        {"company card adds", 5, true, "500", K::Refused, "Only subtraction allowed with this card"},
        {"nothing typed", 1, true, "", K::Refused, "Invalid input"},
        {"not a number", 1, true, "12a", K::Refused, "Invalid input"},
        {"below one reward unit", 1, true, "99", K::Refused, "Input too small"},
        {"one reward unit", 1, true, "100", K::Accepted, nullptr},
        {"gift cards earn no reward", 2, true, "99", K::Accepted, nullptr},
        {"exactly the balance", 1, false, "1250", K::Accepted, nullptr},
        {"one more than the balance", 1, false, "1251", K::Refused, "Insufficient balance"},
    };
    for (const Case &c : cases) {
        input.cardType = c.cardType;
        const ConfirmResult r = confirm(c.add, c.text);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // Accepted rows carry a null status, so only refusal texts are compared.
        if (c.status) {
            EXPECT_EQ(r.status, QString::fromLatin1(c.status)) << c.name;
        }
    }
}

TEST_F(ConfirmAmountTest, MaximumDialogs)
{
    settings.terminalmaxpositive = 0; // subtract-only terminal
    input.language = 0;
    ConfirmResult r = confirm(true, "1");
    EXPECT_EQ(r.kind, ConfirmResult::Kind::MaximumExceeded);
    EXPECT_EQ(r.message, QStringLiteral("Het ingevoerde aantal punten is groter dan het maximaal toegestane aantal "
                                        "punten (0).\r\nDe transactie kan niet doorgevoerd worden."));

    // In cents mode "50,01" is 5001, above the limit of 5000, and the limit is shown through
    // kEuroAmount. 5000 itself is accepted, so the limit is inclusive.
    settings.terminalmaxpositive = 5000;
    input.language = 1;
    r = confirm(true, "50,01", EntryMode::Cents);
    EXPECT_EQ(r.message, QStringLiteral("The entered amount exceeds the maximum allowed amount (\u20ac 50,00).\r\n"
                                        "The transaction cannot be committed."));
    EXPECT_EQ(confirm(true, "50,00", EntryMode::Cents).kind, ConfirmResult::Kind::Accepted);

    // With currencyDisplay off, the same kind of refusal uses the points wording and the bare
    // limit of 10.
    settings.terminalmaxnegative = 10;
    input.currencyDisplay = false;
    r = confirm(false, "11");
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("The entered points exceeds the maximum allowed points (10).")));
    input.cardType = 2; // the limits hold for loyalty cards only
    EXPECT_EQ(confirm(false, "11").kind, ConfirmResult::Kind::Accepted);
}

// The required balance is compared with the balance before the booking: a balance of 500 passes
// even though subtracting 100 leaves 400, while 300 is refused.
TEST_F(ConfirmAmountTest, RequiredBalanceAndProjectValues)
{
    settings.requiredbalance = 500;
    input.balance = 300;
    input.currencyDisplay = true;
    ConfirmResult r = confirm(false, "1,00", EntryMode::Cents);
    EXPECT_EQ(r.status, QStringLiteral("Required balance: \u20ac 5,00"));
    input.currencyDisplay = false;
    EXPECT_EQ(confirm(false, "100").status, QStringLiteral("Required balance: 500"));
    input.balance = 500; // exactly the required balance is enough
    EXPECT_EQ(confirm(false, "100").kind, ConfirmResult::Kind::Accepted);

    // Gift card top-ups of 20.00 to 200.00 only: 19.99 becomes 0 and is invalid.
    settings.ProjectCode = "300019";
    input.cardType = 2;
    input.balance = 0;
    // 19,99 is 1999 cents, below the lower bound of 2000, so it is refused. 200,00 is accepted
    // with 20000 as the entered value, so the upper bound is inclusive.
    r = confirm(true, "19,99", EntryMode::Cents);
    EXPECT_EQ(r.kind, ConfirmResult::Kind::Refused);
    EXPECT_EQ(r.status, QStringLiteral("Invalid input"));
    r = confirm(true, "200,00", EntryMode::Cents);
    EXPECT_EQ(r.kind, ConfirmResult::Kind::Accepted);
    EXPECT_EQ(r.enteredValue, 20000);

    // Reward type 0 and this project make the whole number 7 count as 700.
    settings.ProjectCode = "090211";
    input.cardType = 1;
    settings.rewardtype = 0;
    EXPECT_EQ(confirm(true, "7").enteredValue, 700);

    // Card type 1 and reward type 0 from the lines above still hold here, so no reward-unit
    // minimum stands in the way of 0.
    settings.ProjectCode = "650121";
    EXPECT_EQ(confirm(true, "0").kind, ConfirmResult::Kind::Accepted);
}

// A gift card with companies shown goes to its own row. A loyalty card with the transaction note
// shown goes below the note, unless project "090404" puts it below the bonus instead.
TEST_F(ConfirmAmountTest, CommitPlacement)
{
    input.cardType = 2;
    input.balance = 0;
    settings.showcompanies = 1;
    settings.rewardtype = 0;
    EXPECT_EQ(confirm(true, "10").placement, CommitPlacement::GiftCardRow);
    input.cardType = 1;
    settings.showtransactionnote = true;
    EXPECT_EQ(confirm(true, "10").placement, CommitPlacement::BelowNote);
    settings.ProjectCode = "090404";
    EXPECT_EQ(confirm(true, "10").placement, CommitPlacement::BelowPelicanBonus);
}

// For project "021220" the commit is refused outside 500 to 7000, both ends included; project
// "220100" accepts even 1.
TEST(CommitGate, OnlyTheCommissionProjectLimitsCommits)
{
    const ProjectDeviations gated = projectDeviations("021220");
    EXPECT_TRUE(commitRefusal(gated, 499));
    EXPECT_FALSE(commitRefusal(gated, 500));
    EXPECT_FALSE(commitRefusal(gated, 7000));
    EXPECT_EQ(commitRefusal(gated, 7001), QStringLiteral("Commissie moet minimaal 5 euro en maximaal 70 euro zijn"));
    EXPECT_FALSE(commitRefusal(projectDeviations("220100"), 1));
}

// serviceCodeText returns no entry for an unknown code, and an entry whose empty lines leave the
// caller's texts as they are. Code 450 puts the given amount text into both lines.
TEST(BookingMessages, ServiceCodesAndHeaders)
{
    auto code = serviceCodeText(147, 1, {});
    ASSERT_TRUE(code);
    EXPECT_EQ(code->main, QStringLiteral("There are not enough points available"));
    EXPECT_EQ(code->panel, QStringLiteral("Reorder points please"));
    code = serviceCodeText(147, 2, {}); // no Croatian text: both lines keep theirs
    EXPECT_FALSE(code->main);
    EXPECT_FALSE(code->panel);
    code = serviceCodeText(450, 0, QStringLiteral("\u20ac 5,00"));
    EXPECT_EQ(code->main, QStringLiteral("Vereiste saldo: \u20ac 5,00"));
    EXPECT_EQ(code->panel, code->main);
    EXPECT_EQ(serviceCodeText(327, 4, {})->main, QStringLiteral("Redemption is only possible with registered cards"));
    EXPECT_EQ(serviceCodeText(400, 0, {})->main, QStringLiteral("Ontoereikend saldo"));
    EXPECT_FALSE(serviceCodeText(4501, 0, {}));

    EXPECT_EQ(cardHeaderWord(1, 4), QStringLiteral("Karte: "));
    EXPECT_FALSE(cardHeaderWord(3, 5));
    EXPECT_FALSE(cardHeaderWord(6, 0));
    EXPECT_EQ(securityCodeRefusal(QStringLiteral("63C1"), 0), QStringLiteral("PSC error. 1 resterende poging"));
    EXPECT_EQ(securityCodeRefusal(QStringLiteral("6300"), 1), QStringLiteral("Chip card is defective"));
    // Status "6A82" gets no refusal text, so the caller goes on as usual.
    EXPECT_FALSE(securityCodeRefusal(QStringLiteral("6A82"), 1));
}

// Each project picks its tier from a different input: total spent for "300020", with 50000 still
// in the lower tier and a negative total in the lowest; the organisation for "102027"; and, for
// "102080", a customer percentage that overrides the spent total and targets the header instead of
// the card header.
TEST(LevelAfterBooking, TiersByProject)
{
    struct Case {
        const char *project;
        // Fields left out of the designated initializer take their default values.
        LevelInputs in;
        const char *text;
        LevelText::Target target;
    };
    using T = LevelText::Target;
    const Case cases[] = {
        {"300020", {.totalSpent = 50000}, "Dobroimetje: 12%", T::CardHeader},
        {"300020", {.totalSpent = 50001}, "Dobroimetje: 15%", T::CardHeader},
        {"300020", {.totalSpent = -5}, "Dobroimetje: 10%", T::CardHeader},
        {"102027", {.newBalance = 9000000, .organisation = 1}, "Ostvareni: 10%", T::CardHeader},
        {"102027", {.newBalance = 9000000, .organisation = 2}, "Ostvareni: 15%", T::CardHeader},
        {"102027", {.newBalance = 9000000, .organisation = 3}, "Ostvareni: 0%", T::CardHeader},
        {"102038", {.totalSpent = 2500001}, "Ostvareni: 5%", T::CardHeader},
        {"102080", {.totalSpent = 99999999, .customerPercentage = 7}, "Ostvareni: 7%", T::Header},
        {"102080", {.totalSpent = 1000001}, "Ostvareni: 15%", T::Header},
    };
    for (const Case &c : cases) {
        const auto level = ShowLevelAfterBooking(c.project, c.in);
        ASSERT_TRUE(level) << c.project;
        EXPECT_EQ(level->text, QString::fromLatin1(c.text)) << c.project;
        EXPECT_EQ(level->target, c.target) << c.project;
    }
    // With default inputs, "102083" and "220100" produce no level text.
    EXPECT_FALSE(ShowLevelAfterBooking("102083", {}));
    EXPECT_FALSE(ShowLevelAfterBooking("220100", {}));
}

// The d-m-yyyy date at the start of the text is read up to "(" and without any time after it. The
// days since then are appended, singular for one. Empty text becomes today's date, and unreadable
// text stays as it is.
TEST(VisitResult, DaysSinceTheLastVisit)
{
    // A fixed today makes every count exact: 1-3-2024 gives 3 days, and 19-2-1900 gives 45304.
    const QDate today(2024, 3, 4);
    const struct {
        const char *shown;
        const char *after;
    } cases[] = {
        {"1-3-2024", "1-3-2024 (3 dni)"},
        {"1-3-2024 (3 dni)", "1-3-2024 (3 dni)"}, // a second visit reads the date before "(" again
        {" 3-3-2024 (7 dni)", "3-3-2024 (1 dan)"},
        {"4-3-2024", "4-3-2024 (0 dni)"},
        {"1-3-2024 18:40", "1-3-2024 18:40 (3 dni)"}, // date and time: the whole day counts
        {"", "4-3-2024"},
        {"yesterday", "yesterday"},
        // Day number 50 (18 February 1900) and before is no visit: the text stays.
        {"18-2-1900", "18-2-1900"},
        {"1-1-1900 (3 dni)", "1-1-1900 (3 dni)"},
        {"19-2-1900", "19-2-1900 (45304 dni)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lastVisitText(QString::fromLatin1(c.shown), today).toStdString(), c.after) << c.shown;
    // A null text counts as 0, so one more gives "1".
    EXPECT_EQ(countedOneMore(QStringLiteral("12")), QStringLiteral("13"));
    EXPECT_EQ(countedOneMore(QString()), QStringLiteral("1"));
}

} // namespace
} // namespace transactions
