/*
 * Exercises the protocol's checksums, date and time stamps, zero padding, byte scrambler and token
 * builders against fixed expected strings, so a change to any of them shows up as a differing
 * value. Checksums and stamps are checked on their own first, then the scrambler's round trips and
 * its tolerance of damaged input. The token tests then build on those pieces: each expected token
 * is assembled from stamps, `Scramble` output and checksums, and compared with what the builders
 * return.
 */
#include "Checksums.h"
#include "Scrambler.h"
#include "Stamps.h"
#include "TokenForms.h"

#include <gtest/gtest.h>

#include <random>

namespace protocol {
namespace {

// Any three values do for tests; a deployment brings its own.
constexpr ScramblerConstants kTestConstants{0x5A3C91E7u, 0x0019660Du, 0x3C6EF35Fu};

// Used to check that `Unscramble` reads lower-case hex as well as the upper-case hex that
// `Scramble` writes.
std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(ProtocolChecksums, XorOfTheRightBytesAsThreeDigits)
{
    struct Case {
        std::string text;
        std::string token;
        std::string block;
    };
    // Each case fits a byte XOR. For "abc", 0x61^0x62^0x63 = 0x60 = 96 gives the block checksum,
    // and 0x62^0x63 = 0x01 gives the token checksum, which leaves out the first byte. An empty
    // text has no token checksum at all, while its block checksum is "000".
    const Case cases[] = {
        {"abc", "001", "096"},
        {"A", "000", "065"},
        {"", "", "000"},
        {std::string("\x00\xFF", 2), "255", "255"}, // bytes above 0x7F must not go negative
        {"\xFF\x01", "001", "254"},
        {"0123456789", "049", "001"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TokenChecksum(c.text), c.token) << ::testing::PrintToString(c.text);
        EXPECT_EQ(BlockChecksum(c.text), c.block) << ::testing::PrintToString(c.text);
    }
}

TEST(ProtocolStamps, HexStampsAndFormats)
{
    struct Case {
        Timestamp t;
        std::string date;
        std::string time;
    };
    const Case cases[] = {
        {{2024, 3, 15, 9, 5, 7}, "03AABB", "01618B"},
        {{2000, 1, 1, 0, 0, 0}, "000065", "000000"},
        {{1999, 12, 31, 23, 59, 59}, "0F1FFF", "0399B7"},
        {{2010, 10, 10, 10, 10, 10}, "018A92", "018A92"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dateHexStamp(c.t), c.date);
        EXPECT_EQ(timeHexStamp(c.t), c.time);
    }

    // The seventh field holds milliseconds: 8 becomes "008" in the 17-digit format. The other
    // formats drop it.
    const Timestamp t{2024, 3, 5, 9, 5, 7, 8};
    EXPECT_EQ(formatYyyymmddhhnnss(t), "20240305090507");
    EXPECT_EQ(formatYymmddhhnnss(t), "240305090507");
    EXPECT_EQ(formatYyyymmddhhnnsszzz(t), "20240305090507008");
    EXPECT_EQ(formatDayMonthYearTime(t), "05-03-2024 09:05:07");
}

TEST(ProtocolStamps, ZeroFillPadsButNeverCuts)
{
    EXPECT_EQ(zeroFill("123", 6), "000123");
    EXPECT_EQ(zeroFill("123456", 6), "123456");
    // A text already longer than the width comes back whole, so callers can't rely on the result
    // having exactly the width.
    EXPECT_EQ(zeroFill("1234567", 6), "1234567");
    EXPECT_EQ(zeroFill("", 6), "000000");
    EXPECT_EQ(zeroFill(42, 3), "042");
}

TEST(ProtocolScrambler, KnownVectors)
{
    // Worked by hand. The start value is added to each scrambled byte before the multiply:
    // without it the second key byte would be 0x02, not 0x03.
    EXPECT_EQ(Scrambler({0x100, 1, 0x200}).Scramble("AB"), "4041");
    // (0xFF + 0xFFFFFF00) * 0x101 + 0x300 wraps modulo 2^32 to 0x1FF: second key byte 0x01.
    EXPECT_EQ(Scrambler({0xFFFFFF00u, 0x101, 0x300}).Scramble(std::string(2, '\0')), "FF01");
    EXPECT_EQ(Scrambler({0xFFFFFF00u, 0x101, 0x300}).Unscramble("FF01"), std::string(2, '\0'));
}

TEST(ProtocolScrambler, UnscrambleToleratesDamagedText)
{
    const Scrambler s(kTestConstants);
    const std::string plain = "300043";
    const std::string scrambled = s.Scramble(plain);
    ASSERT_EQ(scrambled.size(), 2 * plain.size());
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    EXPECT_EQ(s.Unscramble(lowerCase(scrambled)), plain);
    EXPECT_EQ(s.Unscramble(scrambled + "7"), plain); // odd trailing character ignored
    EXPECT_EQ(s.Unscramble("A"), "");
    EXPECT_EQ(s.Scramble(""), "");
    EXPECT_EQ(s.Unscramble(""), "");
    // An invalid pair counts as 00, and the key state goes on from 00.
    const std::string damaged = "ZZ" + scrambled.substr(2);
    EXPECT_EQ(s.Unscramble(damaged), s.Unscramble("00" + scrambled.substr(2)));
    // A pair with just one invalid digit also counts as 00 as a whole, not as a half-valid value.
    EXPECT_EQ(s.Unscramble("0G" + scrambled.substr(2)), s.Unscramble(damaged));
}

TEST(ProtocolScrambler, RoundTripsRandomBytesWithRandomConstants)
{
    // The fixed seed makes every run draw the same constants and texts, so a failure repeats.
    // Lengths from 0 to 400 include the empty text, and the random bytes include zeros and bytes
    // above 0x7F.
    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    for (int i = 0; i < 300; ++i) {
        const Scrambler s({static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random()),
                           static_cast<std::uint32_t>(random())});
        std::string plain(length(random), '\0');
        for (char &c : plain)
            c = static_cast<char>(byte(random));
        const std::string scrambled = s.Scramble(plain);
        ASSERT_EQ(scrambled.size(), 2 * plain.size());
        ASSERT_EQ(s.Unscramble(scrambled), plain) << "constants " << s.constants().start;
    }
    const Scrambler s(kTestConstants);
    const std::string long300(300, 'x');
    EXPECT_EQ(s.Scramble(long300).size(), 600u);
    EXPECT_EQ(s.Unscramble(s.Scramble(long300)), long300);
}

TEST(ProtocolTokenForms, CardCodeTrimmingFollowsTheTerminalProject)
{
    struct Case {
        std::string project;
        std::string cardCode;
        std::string sent;
    };
    // The cases fit taking up to ten characters after skipping the first one for project 300043
    // and the first three for 900404. For example, "123456789012345" becomes "2345678901", and the
    // 900404 "0000000000" loses three zeros. Any other project passes the code unchanged.
    const Case cases[] = {
        {"300043", "12345678901", "2345678901"},
        {"300043", "123456789012345", "2345678901"},
        {"300043", "0000000000", "0000000000"}, // "no card code" is never trimmed here
        {"300043", "12", "2"},
        {"300043", "", ""},
        {"900404", "1234567890123", "4567890123"},
        {"900404", "0000000000", "0000000"},
        {"900404", "123", ""},
        {"900404", "12", ""},
        {"123456", "12345678901", "12345678901"},
        {"030004", "12345678901", "12345678901"}, // codes compare as text
    };
    for (const Case &c : cases)
        EXPECT_EQ(trimCardCodeForProject(c.project, c.cardCode), c.sent) << c.project << " " << c.cardCode;
}

TEST(ProtocolTokenForms, CardLookupTokenLayout)
{
    const Scrambler s(kTestConstants);
    const Timestamp t{2024, 3, 15, 9, 5, 7};

    // The length of 59 adds up as 12 stamp characters, 12 for the scrambled six-digit project, 20
    // for the ten trimmed card characters, 12 for the number zero-filled to "000123", and the
    // three-digit token checksum.
    const std::string token = cardLookupToken(s, t, "300043", "300043", "123", "12345678901");
    ASSERT_EQ(token.size(), 59u);
    EXPECT_EQ(token.substr(0, 12), "03AABB01618B");
    EXPECT_EQ(token.substr(12, 12), s.Scramble("300043"));
    EXPECT_EQ(token.substr(24, 20), s.Scramble("2345678901"));
    EXPECT_EQ(token.substr(44, 12), s.Scramble("000123"));
    EXPECT_EQ(token.substr(56), TokenChecksum(token.substr(0, 56)));

    // The trimming follows the terminal's project, not the project looked up.
    EXPECT_EQ(cardLookupToken(s, t, "900404", "123456", "1", "1234567890123").substr(24, 20),
              s.Scramble("4567890123"));
    // Seven digits are not padded and not cut.
    const std::string seven = cardLookupToken(s, t, "123456", "123456", "1234567", std::string(kNoCardCode));
    // 61 = 12 + 12 + 20 + 14 + 3, since the seven-digit number takes 14 hex characters instead of
    // 12.
    EXPECT_EQ(seven.size(), 61u);
    EXPECT_EQ(seven.substr(44, 14), s.Scramble("1234567"));
}

TEST(ProtocolTokenForms, BlocksSealsAndStamps)
{
    const Scrambler s(kTestConstants);
    const Timestamp t{2024, 3, 15, 9, 5, 7};
    const std::string block = "300043ABCDEFGHI000123";

    // The block checksum goes in after the first ten characters. A block of ten characters or
    // fewer, like "ABC", gets it at the end.
    const std::string withChecksum = blockWithChecksum(block);
    EXPECT_EQ(withChecksum, block.substr(0, 10) + BlockChecksum(block) + block.substr(10));
    EXPECT_EQ(blockWithChecksum("ABC"), "ABC" + BlockChecksum("ABC"));

    const std::string sealed = sealedBlock(s, block);
    const std::string scrambled = s.Scramble(block);
    EXPECT_EQ(sealed, scrambled + TokenChecksum(scrambled)); // checksum over the hex text

    // The 14-digit stamp stays readable in front, and only the checksummed block is scrambled. The
    // booking form below instead scrambles a 12-digit stamp together with the block.
    const std::string settings = settingsStampedBlock(s, t, block);
    EXPECT_EQ(settings.substr(0, 14), "20240315090507");
    EXPECT_EQ(s.Unscramble(settings.substr(14)), withChecksum);

    EXPECT_EQ(s.Unscramble(bookingStampedBlock(s, t, block)), "240315090507" + withChecksum);
    EXPECT_EQ(bareBlock(s, block), scrambled);

    // An empty part scrambles to an empty text and adds nothing. The checksum covers the stamps
    // and every scrambled part.
    const std::string dated = datedToken(s, t, {"AB", "", "C"});
    EXPECT_EQ(dated, "03AABB01618B" + s.Scramble("AB") + s.Scramble("C")
                         + TokenChecksum("03AABB01618B" + s.Scramble("AB") + s.Scramble("C")));
}

} // namespace
} // namespace protocol
