/*
 * Tests the fixed-width booking block: every field at its offset with its padding, how the note
 * field is trimmed and cut, and how over-long or negative values shift or fill fields.
 * standardBooking supplies the base fields that each test changes.
 */
#include "BookingBlock.h"

#include <gtest/gtest.h>

namespace transactions {
namespace {

BookingFields standardBooking()
{
    BookingFields f;
    f.cardNumber = 123;
    f.balance = 1250;
    f.value = 500;
    f.projectCode = "220100";
    f.terminalCode = "SHOP00001";
    f.rewardType = "1";
    f.pointsPerUnit = 1;
    f.rewardUnit = 100;
    return f;
}

TEST(BookingBlock, EveryFieldAtItsPlace)
{
    // Every field holds a value of its own, so that two fields swapped show up.
    BookingFields f = standardBooking();
    f.add = false;
    f.note = "ref 7";
    f.requiredBalance = 500;
    f.employee = 42;
    f.cardType = 2;
    f.customerId = 17;
    f.amountInCents = false;
    f.parentCard = 99;
    f.organisationReward = true;
    f.exactReward = 3;
    f.serverComputesReward = false;
    f.bonusA = 4;
    f.bonusB = 15;
    f.giftCardType = -1; // a loyalty card: no gift-card type, padded as text
    f.company = "7";
    f.giftValidDays = 365;
    f.contribution = 25;

    struct Field {
        const char *name;
        std::size_t offset;
        std::string text;
    };
    // The offsets run on without gaps, each field starting where the one before ends. For example,
    // the 32-character note at 31 ends where the project starts at 63, and contribution, the last
    // field, ends at 149.
    const Field fields[] = {
        {"card number", 0, "000123"},
        {"direction", 6, "0"},
        {"balance", 7, "000000001250"},
        {"value", 19, "000000000500"},
        {"note", 31, std::string(27, ' ') + "ref 7"},
        {"project", 63, "220100"},
        {"terminal", 69, "SHOP00001"},
        {"reward type", 78, "1"},
        {"points per unit", 79, "00000001"},
        {"reward unit", 87, "00000100"},
        {"required balance", 95, "000000000500"},
        {"employee", 107, "000042"},
        {"card type", 113, "2"},
        {"customer", 114, "000017"},
        {"amount kind", 120, "0"},
        {"parent card", 121, "000099"},
        {"organisation reward", 127, "1"},
        {"reward per customer", 128, "0"},
        {"exact reward", 129, "3"},
        {"server computes reward", 130, "0"},
        {"bonus A", 131, "04"},
        {"bonus B", 133, "15"},
        {"gift card type", 135, "-1"},
        {"company", 137, "0007"},
        {"gift validity", 141, "0365"},
        {"contribution", 145, "0025"},
    };
    const std::string block = bookingBlock(f);
    ASSERT_EQ(block.size(), 149u);
    for (const Field &field : fields)
        EXPECT_EQ(block.substr(field.offset, field.text.size()), field.text) << field.name;

    // Negative gift card types keep their sign as text in the two-character field, while 3 is
    // zero-padded to "03".
    f.giftCardType = -2; // a gift card whose reply had no type
    EXPECT_EQ(bookingBlock(f).substr(135, 2), "-2");
    f.giftCardType = 3;
    EXPECT_EQ(bookingBlock(f).substr(135, 2), "03");
}

TEST(BookingBlock, NoteIsRightAlignedTrimmedAndCut)
{
    struct Case {
        std::string note;
        std::string field;
    };
    // The note field is 32 characters. "abc" gets 29 leading spaces, surrounding spaces are
    // trimmed before aligning, a 40-character note is cut to 32, and an empty note becomes all
    // spaces.
    const Case cases[] = {
        {"abc", std::string(29, ' ') + "abc"},
        {"  abc  ", std::string(29, ' ') + "abc"},
        {std::string(40, 'x'), std::string(32, 'x')},
        {"", std::string(32, ' ')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bookingNoteField(c.note), c.field) << c.note;
}

TEST(BookingBlock, LongValuesAreNotCutAndNegativesPadAsText)
{
    BookingFields f = standardBooking();
    // A seven-digit card number overflows its six-character field and pushes every later field one
    // place on, so the block grows from 149 to 150.
    f.cardNumber = 1234567;
    EXPECT_EQ(bookingBlock(f).size(), 150u);
    EXPECT_EQ(bookingBlock(f).substr(0, 7), "1234567");

    f = standardBooking();
    // The company is zero-padded on the left as text: "-1" becomes "00-1", and a four-character
    // text that is no number stays as it is.
    f.company = "-1";
    EXPECT_EQ(bookingBlock(f).substr(137, 4), "00-1");
    f.company = "gift";
    EXPECT_EQ(bookingBlock(f).substr(137, 4), "gift");
}

} // namespace
} // namespace transactions
