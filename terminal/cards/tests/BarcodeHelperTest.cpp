/*
 * Tests BarcodeHelper's card barcodes and voucher codes against key tables the tests build
 * themselves: a counting table that can be followed by hand and seeded random tables. The card
 * tests check fixed output, round trips over every A and B from 0 to 9, the range of randomly
 * chosen values, and refusal of malformed input. encodeVoucher writes voucher codes in the reverse
 * of the decode, so decodeVoucher can be checked on known digits, on lowercase input and on a
 * corrupted code.
 */
#include <BarcodeHelper.h>

#include <gtest/gtest.h>

#include <random>

using namespace terminal;

namespace {

// T[k] = k mod 10: simple enough to follow the key indices by hand.
BarcodeHelper::KeyTable countingKey()
{
    BarcodeHelper::KeyTable key{};
    // The entry at index k-1 gets k mod 10, so the table reads 1..9, 0 and then repeats.
    for (std::size_t k = 1; k <= key.size(); ++k)
        key[k - 1] = static_cast<int>(k % 10);
    return key;
}

BarcodeHelper::KeyTable randomKey(std::mt19937 &random, int base)
{
    BarcodeHelper::KeyTable key{};
    // Card tables use base 10 and voucher tables base 16, matching the digits each code carries.
    std::uniform_int_distribution<int> digit(0, base - 1);
    for (int &k : key)
        k = digit(random);
    return key;
}

// The inverse of the voucher decode, for making valid voucher codes: y1..y12 with C = XOR of them.
std::string encodeVoucher(const BarcodeHelper::KeyTable &u, const std::array<int, 12> &y, int d)
{
    int c = 0;
    // For the y used in DecodesVoucherCodes, the XOR of all twelve digits is 6, which becomes the
    // thirteenth character.
    for (int v : y)
        c ^= v;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string code(14, '0');
    for (std::size_t i = 1; i <= 12; ++i) {
        // Each digit is shifted by the key entry d places on and then by the entry c places on,
        // both mod 16; the decode removes both shifts.
        int h = (y[i - 1] + u[i + static_cast<std::size_t>(d) - 1]) % 16;
        h = (h + u[i + static_cast<std::size_t>(c) - 1]) % 16;
        code[i - 1] = kHex[h];
    }
    code[12] = kHex[c];
    code[13] = kHex[d];
    return code;
}

} // namespace

TEST(BarcodeHelper, EncodesByTheKeyIndicesOfTheDesign)
{
    const BarcodeHelper helper(countingKey(), countingKey());
    // Card 000042 of project 220100 with A = 1 and B = 2: each digit gets T[i + 1], then T[i + 3].
    const auto code = helper.encode("42", "220100", 1, 2);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, "68028802256812");
    EXPECT_EQ(helper.decode(*code), (DecryptResult{"220100", "000042"}));
}

TEST(BarcodeHelper, RoundTripsWithRandomKeysAndEveryAAndB)
{
    // A fixed seed keeps the 20 tables × 100 A/B pairs, 2000 round trips in all, the same on every
    // run.
    std::mt19937 random(20240511);
    std::uniform_int_distribution<int> number(1, 999999);
    for (int table = 0; table < 20; ++table) {
        const BarcodeHelper helper(randomKey(random, 10), randomKey(random, 16));
        for (int a = 0; a <= 9; ++a)
            for (int b = 0; b <= 9; ++b) {
                const std::string card = std::to_string(number(random));
                const auto code = helper.encode(card, "130131", a, b);
                ASSERT_TRUE(code);
                ASSERT_EQ(code->size(), 14u);
                const auto decoded = helper.decode(*code);
                ASSERT_TRUE(decoded);
                // Card numbers come back padded to six digits, so 42 decodes as "000042".
                EXPECT_EQ(decoded->cardNumber, std::string(6 - card.size(), '0') + card);
                EXPECT_EQ(decoded->projectCode, "130131");
                EXPECT_TRUE(helper.check(*code, "130131"));
                // A project that differs only in its last digit must fail the check.
                EXPECT_FALSE(helper.check(*code, "130132"));
            }
    }
}

TEST(BarcodeHelper, RandomEncodingKeepsAAndBBelowNine)
{
    const BarcodeHelper helper(countingKey(), countingKey());
    for (int i = 0; i < 200; ++i) {
        const auto code = helper.encode("100001", "220100");
        ASSERT_TRUE(code);
        // Over 200 encodings with randomly chosen values, both trailing characters must stay at
        // most '8'.
        EXPECT_LE((*code)[12], '8');
        EXPECT_LE((*code)[13], '8');
        EXPECT_EQ(helper.decode(*code)->cardNumber, "100001");
    }
}

TEST(BarcodeHelper, RefusesWhatIsNoCode)
{
    const BarcodeHelper helper(countingKey(), countingKey());
    // Too short, too long, a letter among the digits and a leading blank are all rejected.
    for (const char *code : {"", "1234567890123", "123456789012345", "1234567890123A", " 2345678901234"})
        EXPECT_FALSE(helper.decode(code)) << code;
    EXPECT_FALSE(helper.check("12345", "220100"));
    // Card number 0 decodes but does not check.
    const auto zero = helper.encode("0", "220100", 3, 4);
    ASSERT_TRUE(zero);
    EXPECT_FALSE(helper.check(*zero, "220100"));
    // What cannot be written in twelve digits is not encoded.
    EXPECT_FALSE(helper.encode("1000012", "220100"));
    EXPECT_FALSE(helper.encode("12a", "220100"));
    EXPECT_FALSE(helper.encode("42", "22010"));
    EXPECT_FALSE(helper.encode("42", "220100", 10, 0));
}

TEST(BarcodeHelper, DecodesVoucherCodes)
{
    std::mt19937 random(7);
    const auto voucherKey = randomKey(random, 16);
    const BarcodeHelper helper(randomKey(random, 10), voucherKey);
    const std::array<int, 12> y{0xA, 0x1, 0x2, 0xB, 0x3, 0xF, 0x0, 0x7, 0x9, 0xC, 0x4, 0xE};
    for (int d = 0; d < 16; ++d) {
        const std::string code = encodeVoucher(voucherKey, y, d);
        EXPECT_EQ(helper.decodeVoucher(code), "A12B3F079C4E") << code;
        std::string lower = code;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(helper.decodeVoucher(lower), "A12B3F079C4E");
    }
    // A changed digit breaks the check; wrong lengths and non-hexadecimal text give nothing.
    std::string broken = encodeVoucher(voucherKey, y, 5);
    // Flips the first character between '0' and '1', so exactly one digit changes.
    broken[0] = broken[0] == '0' ? '1' : '0';
    EXPECT_EQ(helper.decodeVoucher(broken), "");
    // A 13-character code and one containing 'G', which is not hexadecimal, both give an empty
    // string.
    EXPECT_EQ(helper.decodeVoucher("0123456789ABC"), "");
    EXPECT_EQ(helper.decodeVoucher("0123456789ABCG"), "");
}
