/*
 * Tests ParseReply and the lookups of ReplyList: splitting at any line end, case-blind keys where
 * the first definition wins, integer parsing with its default and range, scrambled values, and
 * error replies decided by the first line alone. Scrambled values come from one Scrambler built
 * from fixed test constants, so Scramble and the reply's unscrambling match.
 */
#include "ReplyList.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

constexpr ScramblerConstants kTestConstants{0x5A3C91E7u, 0x0019660Du, 0x3C6EF35Fu};

TEST(ProtocolReplyList, SplitsAtCrLfLoneCrAndLoneLf)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A line end at the very end adds no empty line. "\r\n" alone is one empty line, and empty
    // text has no lines.
    const Case cases[] = {
        {"A=1\r\nB=2\r\n", {"A=1", "B=2"}},
        {"A=1\rB=2", {"A=1", "B=2"}},
        {"A=1\nB=2\n", {"A=1", "B=2"}},
        {"A=1\n\rB=2", {"A=1", "", "B=2"}}, // LF then CR is two line ends
        {"A=1\r\n\r\nB=2", {"A=1", "", "B=2"}},
        {"", {}},
        {"\r\n", {""}},
        {"no end", {"no end"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseReply(c.text).lines(), c.lines) << ::testing::PrintToString(c.text);
}

TEST(ProtocolReplyList, LooksUpKeysWithoutRegardToCase)
{
    const ReplyList reply = ParseReply("CARDBALANCE=1250\r\nNAME=Jan  \r\nURL=a=b\r\ncardbalance=9\r\n=orphan\r\nEMPTY=\r\n");
    EXPECT_EQ(reply.value("cardbalance"), "1250"); // first definition wins
    EXPECT_EQ(reply.value("CardBalance"), "1250");
    EXPECT_EQ(reply.value("NAME"), "Jan  ");       // trailing blanks are kept
    EXPECT_EQ(reply.value("url"), "a=b");          // value is everything after the first '='
    EXPECT_TRUE(reply.contains("EMPTY"));
    EXPECT_EQ(reply.value("EMPTY"), "");
    EXPECT_FALSE(reply.contains("MISSING"));
    EXPECT_EQ(reply.value("MISSING"), "");
    EXPECT_EQ(reply.value(""), "orphan");
    EXPECT_FALSE(reply.contains("CARD"));          // no prefix matches
    // text() rejoins the lines with CRLF after every one, the last included.
    EXPECT_EQ(ParseReply("A=1\nB=2").text(), "A=1\r\nB=2\r\n");
}

TEST(ProtocolReplyList, NumbersFallBackToTheirDefault)
{
    constexpr int kDefault = 77;
    struct Case {
        std::string value;
        int expected;
    };
    // Surrounding blanks and one sign are accepted. Hex, decimals, inner blanks, doubled signs and
    // anything beyond the int range give the default. The lowest int is written as -2147483647 - 1
    // because the literal 2147483648 is not an int.
    const Case cases[] = {
        {"42", 42},           {" 42 ", 42},           {"+7", 7},          {"-5", -5},          {"-1", -1},
        {"", kDefault},       {"abc", kDefault},      {"12abc", kDefault}, {"1 2", kDefault},  {"0x10", kDefault},
        {"1.5", kDefault},    {"2147483647", 2147483647}, {"2147483648", kDefault}, {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", kDefault},           {"+", kDefault},    {"-", kDefault},     {"+-1", kDefault},
        {"-+1", kDefault},    {"++1", kDefault},
    };
    for (const Case &c : cases) {
        const ReplyList reply = ParseReply("N=" + c.value);
        EXPECT_EQ(reply.integer("N", kDefault), c.expected) << '"' << c.value << '"';
    }
    // With no such key at all, the default comes back too.
    EXPECT_EQ(ParseReply("").integer("N", 7), 7);
}

TEST(ProtocolReplyList, NumbersOutsideTheirRangeTakeTheDefault)
{
    const Scrambler s(kTestConstants);
    const ReplyList reply = ParseReply("LOW=-2147483648\nHIGH=99999999999\nTOP=2147483647\nZERO=0\nSCRAMBLED="
                                       + s.Scramble("-3"));
    // Only the lower bound is given; TOP shows that values up to the int maximum stay in range.
    const IntRange nonNegative{0};
    EXPECT_EQ(reply.integer("LOW", -1, nonNegative), -1);
    EXPECT_EQ(reply.integer("HIGH", -1, nonNegative), -1);
    EXPECT_EQ(reply.integer("TOP", -1, nonNegative), 2147483647);
    EXPECT_EQ(reply.integer("ZERO", -1, nonNegative), 0);
    // The range is checked after unscrambling: -3 is below 0, so the default 5 is returned, while
    // without a range -3 is returned.
    EXPECT_EQ(reply.unscrambledInteger("SCRAMBLED", s, 5, nonNegative), 5);
    EXPECT_EQ(reply.unscrambledInteger("SCRAMBLED", s, 5), -3);
    // Both ends belong to the range.
    EXPECT_EQ(readInt(" 99 ", {0, 99}), 99);
    EXPECT_EQ(readInt("0", {0, 99}), 0);
    // 100 is one past the upper bound 99, so there is no value.
    EXPECT_EQ(readInt("100", {0, 99}), std::nullopt);
    EXPECT_EQ(toIntDefault("-1", 5, {0, 99}), 5);
}

TEST(ProtocolReplyList, ScrambledValuesAndTheirDefaults)
{
    const Scrambler s(kTestConstants);
    const ReplyList reply = ParseReply("BALANCE=" + s.Scramble("1250") + "\nNAME=" + s.Scramble("Jan") + "\nBAD=ZZZZ\n");
    EXPECT_EQ(reply.unscrambled("name", s), "Jan");
    EXPECT_EQ(reply.unscrambledInteger("BALANCE", s, 0), 1250);
    // ZZZZ does not unscramble to a number, so the default -3 is used.
    EXPECT_EQ(reply.unscrambledInteger("BAD", s, -3), -3);
    EXPECT_EQ(reply.unscrambledInteger("MISSING", s, 17), 17);
    EXPECT_EQ(reply.unscrambled("MISSING", s), "");
}

TEST(ProtocolReplyList, ErrorReplyIsDecidedOnTheFirstLineOnly)
{
    struct Case {
        std::string text;
        bool error;
        std::string code;
    };
    // The first line is trimmed before its key is tested, and the code is everything after the
    // first '='. "ERROR" without '=' and "ERROR =1" with a blank before '=' are not error replies.
    const Case cases[] = {
        {"ERROR=1003\r\nCARDNR=1", true, "1003"},
        {"error=7", true, "7"},
        {"  Error=1003  \r\n", true, "1003"},         // code from the trimmed line
        {"LASTERROR=5", true, "5"},                   // "contains", as the service expects
        {"ERROR=a=b", true, "a=b"},
        {"CARDNR=1\r\nERROR=1003", false, "1"},       // a later line never makes an error reply
        {"", false, ""},
        {"ok", false, ""},
        {"ERROR", false, ""},
        {"ERROR =1", false, "1"},
    };
    for (const Case &c : cases) {
        const ReplyList reply = ParseReply(c.text);
        EXPECT_EQ(IsErrorReply(reply), c.error) << c.text;
        if (c.error) {
            EXPECT_EQ(ErrorCode(reply), c.code) << c.text;
        }
    }
}

TEST(ProtocolReplyList, HugeReplyStaysUsable)
{
    std::string text;
    // 200000 lines plus a final 1 MiB value without a line end. The count includes that last line,
    // and lookups still find the last numbered key.
    constexpr int kLines = 200000;
    for (int i = 0; i < kLines; ++i)
        text += "KEY" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    text += "LAST=" + std::string(1 << 20, 'z');
    const ReplyList reply = ParseReply(text);
    EXPECT_EQ(reply.lines().size(), static_cast<std::size_t>(kLines + 1));
    EXPECT_EQ(reply.value("key199999"), std::string(40, 'v'));
    EXPECT_EQ(reply.value("LAST").size(), std::size_t{1} << 20);
    EXPECT_FALSE(IsErrorReply(reply));
}

} // namespace
} // namespace protocol
