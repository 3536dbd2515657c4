/*
 * Round-trip tests for TokenDecoder, the service side of the terminal's tokens. Tokens are built
 * with the protocol encoders on a fixed date, then fed to decodeCardLookup, decodeSettings or
 * decodeBooking with that date. Each result is either a decoded value or a TokenFault. Refusal
 * cases damage a good token one way each and expect exactly one of Checksum, WrongDate or
 * Malformed. paddedNumber, the reader for the terminal's zero-padded number fields, is checked
 * last on its own.
 */
#include "CentralTestSupport.h"
#include "TokenDecoder.h"

#include "Checksums.h"
#include "TokenForms.h"

#include <gtest/gtest.h>

using namespace central;
using namespace central::testing;

namespace {

const protocol::Scrambler scrambler(kConstants);
// Uses the same constants as the scrambler, so what the encoders produce the decoder can read.
const TokenDecoder decoder(kConstants);

struct LookupCase {
    const char *label;
    // The card code is passed the same way, as raw text. kNoCardCode stands for "no code".
    const char *cardNumber; // as the terminal passes it; the token zero-fills to six
    const char *cardCode;
    const char *expectedNumber;
    const char *expectedCode;
};

// Test names show the case label, not the bytes of the case.
void PrintTo(const LookupCase &c, std::ostream *os)
{
    *os << c.label;
}


class CardLookupSplit : public ::testing::TestWithParam<LookupCase> {};

// The decoder can return several candidate number/code splits. The first candidate must be the one
// the terminal encoded.
TEST_P(CardLookupSplit, bestCandidateIsTheSplitTheTerminalMade)
{
    const LookupCase &c = GetParam();
    const std::string token =
        protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", c.cardNumber, c.cardCode);
    const auto decoded = decoder.decodeCardLookup(token, fixedNow());
    ASSERT_TRUE(decoded.ok()) << c.label;
    EXPECT_EQ(decoded.value.projectCode, "220100");
    ASSERT_FALSE(decoded.value.candidates.empty());
    const CardKey &best = decoded.value.candidates.front();
    EXPECT_EQ(best.cardNumber, c.expectedNumber) << c.label;
    EXPECT_EQ(best.cardCode, c.expectedCode) << c.label;
    // byNumber is expected to be true exactly when the number is not "000000". For example, the
    // "ten-character code" case sends number 000000 and expects false.
    EXPECT_EQ(best.byNumber(), std::string(c.expectedNumber) != "000000") << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CardLookupSplit,
    ::testing::Values(LookupCase{"number, no code", "100001", "0000000000", "100001", "0000000000"},
                      LookupCase{"short number is zero-filled", "42", "0000000000", "000042", "0000000000"},
                      LookupCase{"seven-digit number", "1000012", "0000000000", "1000012", "0000000000"},
                      LookupCase{"twelve-digit number", "123456789012", "0000000000", "123456789012", "0000000000"},
                      LookupCase{"ten-character code", "000000", "2201000001", "000000", "2201000001"},
                      LookupCase{"five-character code", "000000", "88001", "000000", "88001"},
                      LookupCase{"code with letters", "000000", "DS-77/X", "000000", "DS-77/X"},
                      LookupCase{"eleven-character code", "000000", "22010000013", "000000", "22010000013"},
                      LookupCase{"empty code", "100001", "", "100001", ""},
                      LookupCase{"long number and short code", "1000012", "88001", "1000012", "88001"}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so "short number is
        // zero-filled" becomes short_number_is_zero_filled.
        std::string name = info.param.label;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(CardLookupToken, everyCandidateHasADigitNumberOfAtLeastSixDigits)
{
    // A sixteen-letter code with number 000000 tests the split with a long code. Whatever
    // candidates come back, none may take letters into the number or leave it under six digits.
    const std::string token =
        protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", "000000", "ABCDEFGHIJKLMNOP");
    const auto decoded = decoder.decodeCardLookup(token, fixedNow());
    ASSERT_TRUE(decoded.ok());
    for (const CardKey &key : decoded.value.candidates) {
        EXPECT_GE(key.cardNumber.size(), 6u);
        EXPECT_EQ(key.cardNumber.find_first_not_of("0123456789"), std::string::npos);
    }
}

TEST(CardLookupToken, refusals)
{
    const std::string good = protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", "100001",
                                                       std::string(protocol::kNoCardCode));
    std::string badChecksum = good;
    // Wraps '9' to '0' so the last character always changes and stays a digit when it was one.
    badChecksum.back() = badChecksum.back() == '9' ? '0' : static_cast<char>(badChecksum.back() + 1);
    std::string tamperedCard = good;
    // The character at index 30 is taken to lie in the card part. Changing it must surface as a
    // Checksum fault, so the checksum covers that part.
    tamperedCard[30] = tamperedCard[30] == 'A' ? 'B' : 'A';
    const std::string yesterday = protocol::cardLookupToken(scrambler, dayBefore(fixedNow()), "220100", "220100",
                                                            "100001", std::string(protocol::kNoCardCode));
    // A token whose card part is not a whole number of scrambled bytes, with a valid checksum.
    std::string odd = good.substr(0, good.size() - 4);
    // A fresh checksum over the shortened text, so the length is the only fault left.
    odd += protocol::TokenChecksum(odd);

    const struct {
        const char *label;
        std::string token;
        TokenFault fault;
    } cases[] = {
        {"bad checksum", badChecksum, TokenFault::Checksum},
        {"tampered card part", tamperedCard, TokenFault::Checksum},
        {"yesterday's token", yesterday, TokenFault::WrongDate},
        {"odd card part", odd, TokenFault::Malformed},
        {"truncated", good.substr(0, 20), TokenFault::Malformed},
        {"empty", "", TokenFault::Malformed},
        {"garbage", "this is not a token at all, really not", TokenFault::Malformed},
        {"huge", std::string(100000, 'A'), TokenFault::Malformed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decoder.decodeCardLookup(c.token, fixedNow()).fault, c.fault) << c.label;
}

TEST(SettingsToken, readsTerminalProjectAndVersion)
{
    const struct {
        std::string version;
        std::string expected;
    } cases[] = {{"  1.0.0.1", "1.0.0.1"}, {"10.20.30.400", "10.20.30.400"}};
    for (const auto &c : cases) {
        const std::string id = protocol::settingsStampedBlock(scrambler, fixedNow(), "SHOP00001220100" + c.version);
        const auto decoded = decoder.decodeSettings(id, fixedNow());
        ASSERT_TRUE(decoded.ok()) << c.version;
        EXPECT_EQ(decoded.value.terminalCode, "SHOP00001");
        EXPECT_EQ(decoded.value.projectCode, "220100");
        EXPECT_EQ(decoded.value.programVersion, c.expected);
    }
}

TEST(SettingsToken, refusals)
{
    const std::string block = "SHOP00001220100  1.0.0.1";
    const std::string sum = protocol::BlockChecksum(block);
    // Picks "999" unless that is the real checksum, so the wrong sum always differs.
    const std::string wrongSum = sum == "999" ? "998" : "999";
    // A settings id keeps its fourteen-character stamp in clear text and scrambles only the block.
    // Here the three-character checksum is placed after the block's first ten characters.
    const std::string badChecksum = protocol::formatYyyymmddhhnnss(fixedNow())
        + scrambler.Scramble(block.substr(0, 10) + wrongSum + block.substr(10));
    const std::string good = protocol::settingsStampedBlock(scrambler, fixedNow(), block);

    const struct {
        const char *label;
        std::string id;
        TokenFault fault;
    } cases[] = {
        {"bad checksum", badChecksum, TokenFault::Checksum},
        {"yesterday", protocol::settingsStampedBlock(scrambler, dayBefore(fixedNow()), block), TokenFault::WrongDate},
        {"letters in the stamp", "2025031410301X" + good.substr(14), TokenFault::Malformed},
        {"odd length", good.substr(0, good.size() - 1), TokenFault::Malformed},
        {"too short", good.substr(0, 30), TokenFault::Malformed},
        {"empty", "", TokenFault::Malformed},
        {"huge", std::string(5000, '1'), TokenFault::Malformed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decoder.decodeSettings(c.id, fixedNow()).fault, c.fault) << c.label;
}

TEST(BookingToken, readsEveryField)
{
    BlockSpec fields;
    fields.value = 1250;
    fields.balance = 300;
    fields.note = "abc";
    fields.requiredBalance = -1;
    fields.customerId = 7;
    fields.company = "gift";
    const std::string block = blockText(fields);
    // With the default six-digit card number the block is exactly kBookingBlockLength long.
    ASSERT_EQ(block.size(), kBookingBlockLength);

    const auto decoded = decoder.decodeBooking(protocol::bookingStampedBlock(scrambler, fixedNow(), block), fixedNow());
    ASSERT_TRUE(decoded.ok());
    const BookingBlock &b = decoded.value;
    // Fields not set above (card number, project, terminal, reward settings, card type, gift days)
    // come from BlockSpec's defaults.
    EXPECT_EQ(b.cardNumber, 100001);
    EXPECT_TRUE(b.add);
    EXPECT_EQ(b.balance, 300);
    EXPECT_EQ(b.value, 1250);
    EXPECT_EQ(b.note, "abc");
    EXPECT_EQ(b.projectCode, "220100");
    EXPECT_EQ(b.terminalCode, "SHOP00001");
    EXPECT_EQ(b.rewardType, 1);
    EXPECT_EQ(b.pointsPerUnit, 1);
    EXPECT_EQ(b.rewardUnit, 100);
    EXPECT_EQ(b.requiredBalance, -1);
    EXPECT_EQ(b.cardType, 1);
    EXPECT_EQ(b.customerId, 7);
    EXPECT_TRUE(b.amountInCents);
    EXPECT_TRUE(b.serverComputesReward);
    EXPECT_EQ(b.company, "gift");
    EXPECT_EQ(b.giftValidDays, 365);
}

TEST(BookingToken, longerCardNumberLengthensFieldOne)
{
    BlockSpec fields;
    fields.cardNumber = "1000012";
    fields.add = false;
    fields.value = 75;
    fields.balance = 500;
    const std::string block = blockText(fields);
    // A seventh card digit makes the block one character longer. The decoder must still find every
    // later field, as the checks below show.
    ASSERT_EQ(block.size(), kBookingBlockLength + 1);
    const auto decoded = decoder.decodeBooking(protocol::bookingStampedBlock(scrambler, fixedNow(), block), fixedNow());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value.cardNumber, 1000012);
    EXPECT_FALSE(decoded.value.add);
    EXPECT_EQ(decoded.value.balance, 500);
    EXPECT_EQ(decoded.value.value, 75);
    EXPECT_EQ(decoded.value.terminalCode, "SHOP00001");
}

// Loyalty cards carry gift-card type "-1", an unknown type "-2"; both fill the two characters alone.
TEST(BookingToken, readsNegativeGiftCardTypes)
{
    for (const long long type : {-1LL, -2LL, 0LL, 3LL}) {
        BlockSpec fields;
        fields.value = 100;
        fields.giftCardType = type;
        const std::string block = blockText(fields);
        // Each of -1, -2, 0 and 3 fills the two-character field without changing the block length.
        ASSERT_EQ(block.size(), kBookingBlockLength) << type;
        const auto decoded =
            decoder.decodeBooking(protocol::bookingStampedBlock(scrambler, fixedNow(), block), fixedNow());
        ASSERT_TRUE(decoded.ok()) << type;
        EXPECT_EQ(decoded.value.giftCardType, type);
        EXPECT_EQ(decoded.value.company, "00-1") << "the following field keeps its place";
        EXPECT_EQ(decoded.value.giftValidDays, 365);
    }
}

TEST(BookingToken, refusals)
{
    BlockSpec fields;
    fields.value = 100;
    const std::string block = blockText(fields);
    const std::string good = protocol::bookingStampedBlock(scrambler, fixedNow(), block);
    // Booking tokens use a twelve-character stamp. Unlike settings ids, stamp and block are
    // scrambled together, as the hand-built bad-checksum case shows.
    const std::string stamp = protocol::formatYymmddhhnnss(fixedNow());
    const std::string sum = protocol::BlockChecksum(block);
    const std::string wrongSum = sum == "999" ? "998" : "999";
    BlockSpec badDirection = fields;
    std::string directionTwo = blockText(badDirection);
    // Index 6 holds the direction character right after the six-digit card number. A '2' there is
    // read as Malformed, not as either direction.
    directionTwo[6] = '2';
    std::string letterInValue = block;
    // A letter inside the value field must make the block Malformed, not be read as a number.
    letterInValue[25] = 'x';

    const struct {
        const char *label;
        std::string token;
        TokenFault fault;
    } cases[] = {
        {"bad checksum", scrambler.Scramble(stamp + block.substr(0, 10) + wrongSum + block.substr(10)),
         TokenFault::Checksum},
        {"yesterday", protocol::bookingStampedBlock(scrambler, dayBefore(fixedNow()), block), TokenFault::WrongDate},
        {"direction 2", protocol::bookingStampedBlock(scrambler, fixedNow(), directionTwo), TokenFault::Malformed},
        {"letter in the value", protocol::bookingStampedBlock(scrambler, fixedNow(), letterInValue),
         TokenFault::Malformed},
        {"block one short", protocol::bookingStampedBlock(scrambler, fixedNow(), block.substr(0, 148)),
         TokenFault::Malformed},
        {"truncated", good.substr(0, good.size() - 2), TokenFault::Malformed},
        {"odd length", good.substr(0, good.size() - 1), TokenFault::Malformed},
        {"not hexadecimal", "ZZ" + good.substr(2), TokenFault::Malformed},
        {"empty", "", TokenFault::Malformed},
        {"huge", std::string(100000, '0'), TokenFault::Malformed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decoder.decodeBooking(c.token, fixedNow()).fault, c.fault) << c.label;
}

TEST(PaddedNumber, readsFieldsAsTheTerminalPadsThem)
{
    const struct {
        const char *text;
        std::optional<long long> expected;
    } cases[] = {
        {"000123", 123},   {"000000", 0},       {"00-1", -1},  {"-1", -1},        {"1234567", 1234567},
        {"", std::nullopt}, {"12a", std::nullopt}, {"0-", std::nullopt}, {"--1", std::nullopt},
        {"1234567890123456789", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paddedNumber(c.text), c.expected) << c.text;
}

} // namespace
