// The terminal's request building and reply reading against the real reference service:
// a card lookup, a booking, and the same booking request sent twice.
#include "BookingBlock.h"

#include <RunningCentral.h>

#include <ReplyList.h>
#include <ServiceClient.h>
#include <TokenForms.h>

#include <gtest/gtest.h>

namespace transactions {
namespace {

using central::testing::RunningCentral;

// One scrambler built from the running service's constants serves the lookup tokens, the booking
// blocks and the reading of scrambled reply values.
const protocol::Scrambler kScrambler(RunningCentral::kConstants);

// Builds a time-stamped lookup token with project code "220100" in both places and no card code,
// sends it by GET and parses the reply list.
protocol::ReplyList lookUp(const RunningCentral &central, const std::string &cardNumber)
{
    const std::string token = protocol::cardLookupToken(kScrambler, protocol::Timestamp::now(), "220100", "220100",
                                                        cardNumber, protocol::kNoCardCode);
    return protocol::ParseReply(
        protocol::ServiceGet(protocol::serviceUrl(central.host(), "/SW2012/Card/Card4.dll/?id=" + token)));
}

// The stamp is taken when the URL is built, so sending one URL twice repeats the identical
// request.
std::string bookingUrl(const RunningCentral &central, const BookingFields &fields)
{
    return protocol::serviceUrl(central.host(), "/SW2012/Transact/Transact11.dll?"
                                                    + protocol::bookingStampedBlock(kScrambler, protocol::Timestamp::now(),
                                                                                    bookingBlock(fields)));
}

// A fresh service holds 1250 on card 100001. Adding 500 cents at 1 point per 100 books 5, which
// makes 1255.
TEST(ServiceRoundTrip, LookupThenBookingChangesTheBalanceOnce)
{
    RunningCentral central;

    const protocol::ReplyList card = lookUp(central, "100001");
    ASSERT_FALSE(protocol::IsErrorReply(card)) << card.text();
    // The default of -1 marks a missing or unreadable balance.
    const int balance = card.unscrambledInteger("CARDBALANCE", kScrambler, -1);
    ASSERT_EQ(balance, 1250);

    BookingFields fields;
    fields.cardNumber = 100001;
    fields.add = true;
    fields.balance = balance;
    fields.value = 500; // 5.00 in cents: 5 points at 1 point per 100
    fields.projectCode = "220100";
    fields.terminalCode = "SHOP00001";
    fields.rewardType = "1";
    fields.pointsPerUnit = 1;
    fields.rewardUnit = 100;
    fields.customerId = card.unscrambledInteger("CARDID__CUSTOMER", kScrambler, 0);

    const std::string url = bookingUrl(central, fields);
    const std::string reply = protocol::trimmed(protocol::ServicePost(url, {}));
    EXPECT_EQ(reply, "SUCCESS=1255;BOOKED=5");

    // The very same request again (a retry of an unknown outcome) must not book twice.
    const std::string again = protocol::trimmed(protocol::ServicePost(url, {}));
    EXPECT_EQ(again, reply);
    // A second lookup shows the balance moved once, to 1255, not to 1260.
    EXPECT_EQ(lookUp(central, "100001").unscrambledInteger("CARDBALANCE", kScrambler, -1), 1255);
}

// Redeeming 1251 against 1250 must yield ERROR=400 somewhere in the untrimmed reply, and a fresh
// lookup must still show 1250.
TEST(ServiceRoundTrip, RefusedRedemptionLeavesTheBalance)
{
    RunningCentral central;
    BookingFields fields;
    fields.cardNumber = 100001;
    fields.add = false;
    fields.balance = 1250;
    fields.value = 1251;
    fields.projectCode = "220100";
    fields.terminalCode = "SHOP00001";
    const std::string reply = protocol::ServicePost(bookingUrl(central, fields), {});
    EXPECT_NE(reply.find("ERROR=400"), std::string::npos) << reply;
    EXPECT_EQ(lookUp(central, "100001").unscrambledInteger("CARDBALANCE", kScrambler, -1), 1250);
}

// The lookup must throw a ServiceError of kind NotSent; FAIL is reached only if nothing is thrown.
TEST(ServiceRoundTrip, StoppedServiceIsReportedAsNotSent)
{
    RunningCentral central;
    central.stop();
    try {
        lookUp(central, "100001");
        FAIL() << "a lookup on a stopped service must fail";
    } catch (const protocol::ServiceError &error) {
        EXPECT_EQ(error.kind(), protocol::ServiceError::Kind::NotSent);
    }
}

} // namespace
} // namespace transactions
