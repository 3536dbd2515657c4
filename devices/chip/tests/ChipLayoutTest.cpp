/*
 * Tests the pure chip logic without any reader. parseChipMemory is checked against ChipImage read
 * responses, along with membership date arithmetic, the APDU command builders, the response-code
 * checks and the booking-record builder. MemoryCardModel is a simulated card that answers
 * commands, enforces its security code with a try counter and lets a written block be read back.
 */
#include "ChipImage.h"

#include <ChipBookingRecord.h>
#include <ChipCommands.h>
#include <ChipMemory.h>
#include <MemoryCardModel.h>

#include <gtest/gtest.h>

using namespace std::chrono;
using devices::testing::ChipImage;

namespace devices {
namespace {

struct BlockCase {
    const char *name;
    const char *after;
    const char *before;
    const char *amount;
    long long balance;
    bool consistent;
};

TEST(ChipLayout, BalanceBlockConsistency)
{
    // Each row is checked against before ± amount = after. For example, 0x258 = 600 minus 0x64 =
    // 100 gives 0x1F4 = 500, and the addition row goes 500 + 100 = 600. All-FF fields read as
    // zero. With an empty before, the amount 0x1F4 equals the after value of 500.
    const BlockCase cases[] = {
        {"subtraction of 100", "0001F4", "000258", "0064", 500, true},
        {"amount one off", "0001F4", "000258", "0063", 500, false},
        {"addition", "000258", "0001F4", "0064", 600, true},
        {"empty block reads as zeros", "FFFFFF", "FFFFFF", "FFFF", 0, true},
        {"empty before, amount equals after", "0001F4", "FFFFFF", "01F4", 500, true},
    };
    for (const BlockCase &c : cases) {
        // All rows share marker EE, card 001234 and project 220100. Only after, before and amount
        // vary.
        const ChipImage image = ChipImage().block("EE", "001234", c.after, c.before, "220100", c.amount);
        const auto m = parseChipMemory(image.readResponse());
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->balance(), c.balance) << c.name;
        EXPECT_EQ(m->consistent, c.consistent) << c.name;
    }
}

TEST(ChipLayout, NumbersAndProjects)
{
    // Marker ED parses as kMarkerAdd. The card digits 001234 give the number 1234, while the
    // project stays text.
    const auto m = parseChipMemory(
        ChipImage().block("ED", "001234", "000000", "000000", "220100", "0000").readResponse());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cardNumber, 1234);
    EXPECT_EQ(m->projectCode, "220100");
    EXPECT_EQ(m->marker, kMarkerAdd);

    // A blank card: no digits, no project, no foreign number.
    const auto blank = parseChipMemory(ChipImage().readResponse());
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->cardNumber, 0);
    EXPECT_EQ(blank->projectNumber, 0);
    EXPECT_EQ(blank->projectCode, "");
    EXPECT_FALSE(blank->foreignCardNumber);
    EXPECT_FALSE(blank->expiry);

    // Bytes 37-39 hold ten times another project's card number; 33-35 and 40-43 an older layout.
    const auto other = parseChipMemory(ChipImage().at(37, "01E23A").at(33, "000FA0").at(40, "000003E8").readResponse());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->foreignCardNumber, 12345);
    EXPECT_EQ(other->legacyCardNumber, 4000);
    EXPECT_EQ(other->legacyBalance, 1000);
}

TEST(ChipLayout, ExpiryDates)
{
    // Bytes are day, month and year since 2000. For example, 1D 02 18 is 29-02-2024, which parses
    // as 1 March. Impossible dates and a zero year give no expiry.
    const struct {
        const char *bytes;
        std::optional<year_month_day> expiry;
    } cases[] = {
        {"1D0218", year{2024} / March / 1},     // 29-02-2024 counts as 1 March
        {"1D0219", year{2025} / March / 1},     // also where there is no 29 February
        {"0F0619", year{2025} / June / 15},
        {"1F0418", std::nullopt},               // 31 April
        {"0F0600", std::nullopt},               // no year
        {"FFFFFF", std::nullopt},               // never written
    };
    for (const auto &c : cases) {
        const auto m = parseChipMemory(ChipImage().expiry(c.bytes).readResponse());
        ASSERT_TRUE(m);
        EXPECT_EQ(m->expiry, c.expiry) << c.bytes;
    }
}

TEST(ChipLayout, UnusableResponses)
{
    const std::string good = ChipImage().readResponse();
    EXPECT_TRUE(parseChipMemory(good));
    // Same length, but the last four digits become a status other than 9000.
    EXPECT_FALSE(parseChipMemory(good.substr(0, good.size() - 4) + "6A82")); // no success
    EXPECT_FALSE(parseChipMemory(good.substr(6)));                          // too short
    EXPECT_FALSE(parseChipMemory("ZZ" + good));                             // not hex
    EXPECT_FALSE(parseChipMemory(good.substr(1)));                          // odd digit count
    EXPECT_FALSE(parseChipMemory(""));
}

TEST(ChipMembership, RenewalArithmetic)
{
    // membershipOf compares an expiry with today. It reports expired, newCard and the date a
    // renewal would set.
    const year_month_day expiry = year{2024} / March / 1; // read from 29-02-2024
    const Membership due = membershipOf(expiry, year{2024} / March / 2);
    EXPECT_TRUE(due.expired);
    EXPECT_FALSE(due.newCard);
    EXPECT_EQ(due.renewalDate, year{2025} / March / 2); // a year from today
    // Lapsed two years ago: a year from today, not a date in the past that is due again.
    EXPECT_EQ(membershipOf(expiry, year{2026} / May / 10).renewalDate, year{2027} / May / 10);
    // Not expired yet: a year from the expiry.
    EXPECT_EQ(membershipOf(expiry, year{2024} / January / 10).renewalDate, year{2025} / March / 1);

    // The expiry day itself is still valid.
    EXPECT_FALSE(membershipOf(expiry, year{2024} / March / 1).expired); // the last valid day
    // Today 29 February is 1 March as well.
    EXPECT_FALSE(membershipOf(expiry, year{2024} / February / 29).expired);

    const Membership fresh = membershipOf(std::nullopt, year{2024} / May / 5);
    EXPECT_TRUE(fresh.newCard);
    EXPECT_FALSE(fresh.expired);
    // A year after 29 February 2024 does not exist, so activation falls on 1 March 2025.
    EXPECT_EQ(activationDate(year{2024} / February / 29), year{2025} / March / 1);
    EXPECT_EQ(chipDateText(year{2025} / March / 1), "01-03-2025");
}

TEST(ChipCommands, CommandBytes)
{
    // The header FF20 0000 and length 03, then the three code bytes.
    EXPECT_EQ(presentCodeCommand("A1B2C3"), "FF20000003A1B2C3");
    EXPECT_EQ(writeExpiryCommand(year{2025} / March / 1), "FFD6003A03010319");
    // Address 39 = 0x27 and length 19 = 0x13.
    EXPECT_EQ(readCommand(39, 19), "FFB0002713");
    EXPECT_EQ(writeCommand(58, {0x01, 0x03, 0x19}), "FFD6003A03010319");
    // 19 bytes at 39, in the same layout ChipImage::block writes: after 0x1F4 = 600 − 100, before
    // 0x258 = 600, then the amount 0x64.
    EXPECT_EQ(renewalBlockCommand(1234, 600, 100, "220100"),
              "FFD6002713" "00" "EE" "001234" "0001F4" "000258" "220100" "0001F4" "0064");
    // Spaces are removed and letters uppercased before the code is masked. Other commands pass
    // through unchanged.
    EXPECT_EQ(tracedCommand("FF20000003A1B2C3"), "FF20000003******");
    EXPECT_EQ(tracedCommand("ff 20 00 00 03 a1 b2 c3"), "FF20000003******");
    EXPECT_EQ(tracedCommand(kReadMemory), "FFB000003D");
}

TEST(ChipCommands, ResponseCodes)
{
    const struct {
        const char *response;
        bool accepted;
        bool success;
    } cases[] = {
        {"9000", true, true},  {"90 00", true, true},   {"63C2", false, false},
        {"63C1", false, false}, {"6300", false, false}, {"", false, false},
        {"0001F49000", false, true}, // data before the status
    };
    for (const auto &c : cases) {
        EXPECT_EQ(codeAccepted(c.response), c.accepted) << c.response;
        EXPECT_EQ(succeeded(c.response), c.success) << c.response;
    }
}

// The renewal block written to a card reads back as the balance after the fee.
TEST(ChipCommands, RenewalBlockReadsBack)
{
    // The card holds code A1B2C3. Presenting it unlocks the write, and the renewal block written
    // afterwards reads back as 600 − 250 = 350.
    MemoryCardModel card(ChipImage().block("ED", "001234", "000258", "0001F4", "220100", "0064").bytes(),
                         {0xA1, 0xB2, 0xC3});
    EXPECT_EQ(hexFromBytes(card.answer(*bytesFromHex(presentCodeCommand("A1B2C3")))), "9000");
    EXPECT_EQ(hexFromBytes(card.answer(*bytesFromHex(renewalBlockCommand(1234, 600, 250, "220100")))), "9000");
    const auto m = parseChipMemory(hexFromBytes(card.answer(*bytesFromHex(kReadMemory))));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->balance(), 350);
    EXPECT_EQ(m->balanceBefore, 600);
    EXPECT_EQ(m->amount, 250);
    EXPECT_TRUE(m->consistent);
    EXPECT_EQ(m->marker, kMarkerSubtract);
    EXPECT_EQ(m->cardNumber, 1234);
}

TEST(ChipBookingRecord, RecordAndWriteCommand)
{
    ChipBookingValues v;
    v.add = true;
    v.cardNumber = 1234;
    v.oldBalance = 100;
    v.newBalance = 112;
    v.projectCode = "090130";
    v.value = 12;
    const std::string record = chipBookingRecord(v);
    // The record runs ED, card, new balance 0x70 = 112, old 0x64 = 100, project, new balance
    // again, value 0x0C = 12, then the trailer.
    EXPECT_EQ(record, "ED" "001234" "000070" "000064" "090130" "000070" "000C" "FF000000");
    // 0x17 = 23 bytes are written: one leading 00 plus the 22-byte record, at address 0x27.
    EXPECT_EQ(chipWriteCommand(record), "FFD600" "27" "17" "00" + record); // 22 bytes + 1

    v.add = false;
    v.giftCard = true;
    EXPECT_EQ(chipBookingRecord(v).substr(0, 2), "EE");
    EXPECT_EQ(chipBookingRecord(v).substr(36), "FF910000");
    v.giftCard = false;
    v.contribution = 25;
    // With a contribution, the trailer is dropped, leaving 36 hex digits, which is 18 bytes.
    EXPECT_EQ(chipBookingRecord(v).size(), 36u); // members' cards keep their expiry bytes
    EXPECT_EQ(normalisedResponse("90 00\n"), "9000");
}

TEST(MemoryCard, SecurityCodeTriesAndLock)
{
    // Writes answer 6982 until the right code is presented. Wrong codes answer 63C2, 63C1 and 6300
    // as tries run out. The right code resets the count, but after 6300 even the right code is
    // refused.
    MemoryCardModel card(ChipImage().bytes(), {0xA1, 0xB2, 0xC3});
    const auto answer = [&](std::string_view hex) { return hexFromBytes(card.answer(*bytesFromHex(hex))); };
    EXPECT_EQ(answer(writeExpiryCommand(year{2025} / March / 1)), "6982"); // no code yet
    EXPECT_EQ(answer(presentCodeCommand("000000")), "63C2");
    EXPECT_EQ(answer(presentCodeCommand("A1B2C3")), "9000"); // a right code resets the counter
    EXPECT_EQ(answer(presentCodeCommand("000000")), "63C2");
    EXPECT_EQ(answer(presentCodeCommand("000000")), "63C1");
    EXPECT_EQ(answer(presentCodeCommand("000000")), "6300");
    EXPECT_EQ(answer(presentCodeCommand("A1B2C3")), "6300"); // locked for good
    EXPECT_EQ(answer(writeExpiryCommand(year{2025} / March / 1)), "6982");
}

} // namespace
} // namespace devices
