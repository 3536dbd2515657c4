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

TEST(BookingBlock, StandardBlockHas149CharactersInFieldOrder)
{
    const std::string block = bookingBlock(standardBooking());
    ASSERT_EQ(block.size(), 149u);
    EXPECT_EQ(block.substr(0, 6), "000123");
    EXPECT_EQ(block.substr(6, 1), "1");
    EXPECT_EQ(block.substr(7, 12), "000000001250");
    EXPECT_EQ(block.substr(19, 12), "000000000500");
    EXPECT_EQ(block.substr(31, 32), std::string(32, ' '));
    EXPECT_EQ(block.substr(63, 6), "220100");
    EXPECT_EQ(block.substr(69, 9), "SHOP00001");
    EXPECT_EQ(block.substr(78, 1), "1");
    EXPECT_EQ(block.substr(79, 8), "00000001");
    EXPECT_EQ(block.substr(87, 8), "00000100");
    EXPECT_EQ(block.substr(137, 4), "0000"); // company
    EXPECT_EQ(block.substr(141, 8), "00000000"); // gift validity, contribution
}

TEST(BookingBlock, NoteIsRightAlignedTrimmedAndCut)
{
    struct Case {
        std::string note;
        std::string field;
    };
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
    f.cardNumber = 1234567;
    EXPECT_EQ(bookingBlock(f).size(), 150u);
    EXPECT_EQ(bookingBlock(f).substr(0, 7), "1234567");

    f = standardBooking();
    f.company = "-1";
    EXPECT_EQ(bookingBlock(f).substr(137, 4), "00-1");
    f.company = "gift";
    EXPECT_EQ(bookingBlock(f).substr(137, 4), "gift");
}

} // namespace
} // namespace transactions
