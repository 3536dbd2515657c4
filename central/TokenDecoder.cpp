/*
 * Checks and splits the terminal's request tokens. Each decoder checks the shape first (lengths,
 * hex, digits) and returns the Decoded default, Malformed, on failure; then the checksum
 * (Checksum), then the day stamp against today (WrongDate); only then does it fill value and set
 * None. Card lookups checksum the hex text before unscrambling fields, while settings and booking
 * tokens are unscrambled first and carry a block checksum inside the plain text after its tenth
 * character. Booking blocks are cut by a fixed width table whose extra length goes to field 1, and
 * conversion blocks are rewritten into booking form for the same parser.
 */
#include "TokenDecoder.h"

#include "Checksums.h"
#include "ReplyList.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace central {
namespace {

// Six hex digits of date followed by six of time.
constexpr std::size_t kStampLength = 12;          // date and time hex stamps of a dated token
constexpr std::size_t kChecksumLength = 3;
constexpr std::size_t kProjectHexLength = 12;     // six scrambled characters
constexpr std::size_t kMinCardNumberLength = 6;
constexpr std::size_t kSettingsStampLength = 14;  // "yyyymmddhhnnss"
constexpr std::size_t kBookingStampLength = 12;   // "yymmddhhnnss"
constexpr std::size_t kChecksumPosition = 10;     // the block checksum follows the tenth character
constexpr std::size_t kTerminalCodeLength = 9;
constexpr std::size_t kProjectCodeLength = 6;

// Widths of the 26 booking fields; "at least" widths, so only field 1 may grow (longer card numbers).
constexpr std::array<std::size_t, 26> kBookingWidths = {6, 1, 12, 12, 32, 6, 9, 1, 8, 8, 12, 6, 1,
                                                       6, 1, 6,  1,  1,  1, 1, 2, 2, 2, 4, 4, 4};

// True for an empty text, so callers check lengths before relying on it.
bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

// Requires the whole text to be consumed: empty text, trailing characters, a "0x" prefix, a '+'
// sign or overflow all give std::nullopt, while a leading '-' is accepted.
std::optional<long> parseBase(std::string_view text, int base)
{
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

long yymmdd(const protocol::Timestamp &day)
{
    // Two-digit year times 10000 plus month times 100 plus day; decodeCardLookup compares it with
    // six hex digits read as a base-16 number, the booking stamps compare it with six decimal
    // digits.
    return (day.year % 100) * 10000L + day.month * 100L + day.day;
}

long yyyymmdd(const protocol::Timestamp &day)
{
    return day.year * 10000L + day.month * 100L + day.day;
}

// The plain text with its block checksum taken out, when the checksum is three digits.
std::optional<std::string> withoutBlockChecksum(std::string_view plain, std::string &checksum)
{
    // At least ten characters before the checksum and three for it; the tail after it may be
    // empty.
    if (plain.size() < kChecksumPosition + kChecksumLength)
        return std::nullopt;
    checksum = std::string(plain.substr(kChecksumPosition, kChecksumLength));
    if (!isDigits(checksum))
        return std::nullopt;
    // For example "ABCDEFGHIJ123KL" gives checksum "123" and block "ABCDEFGHIJKL".
    std::string block(plain.substr(0, kChecksumPosition));
    block.append(plain.substr(kChecksumPosition + kChecksumLength));
    return block;
}

} // namespace

bool CardKey::byNumber() const
{
    // True when any character is not '0'; an empty number gives false, the same as all zeros.
    return cardNumber.find_first_not_of('0') != std::string::npos;
}

long long CardKey::number() const
{
    // A number that does not fit reads as 0, so it looks like the all-zero case of byNumber.
    return paddedNumber(cardNumber).value_or(0);
}

std::optional<long long> paddedNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Leading zeros are skipped first, so "000000" is 0 and a '-' is only allowed right after
    // them: "00-1" is -1, "0-" and "12-3" fail.
    const std::size_t firstNonZero = text.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos)
        return 0;
    std::string_view rest = text.substr(firstNonZero);
    const bool negative = rest.front() == '-';
    if (negative)
        rest.remove_prefix(1);
    // At most 18 digits always fit in long long, which is why the from_chars result below needs no
    // check.
    if (rest.empty() || rest.size() > 18 || !isDigits(rest))
        return std::nullopt;
    long long value = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return negative ? -value : value;
}

Decoded<CardLookupRequest> TokenDecoder::decodeCardLookup(std::string_view token,
                                                         const protocol::Timestamp &today) const
{
    Decoded<CardLookupRequest> result;
    // 12 stamp, 12 project, at least 6 card code and 6 card number, and 3 checksum characters: 39.
    constexpr std::size_t minimum = kStampLength + kProjectHexLength + 2 * kMinCardNumberLength + kChecksumLength;
    if (token.size() < minimum || token.size() > kMaxCardTokenLength)
        return result;
    // The last three characters are the decimal checksum and all before them must be hex; the
    // checksum covers the body exactly as sent, letter case included.
    const std::string_view body = token.substr(0, token.size() - kChecksumLength);
    const std::string_view checksum = token.substr(body.size());
    if (!isHex(body) || !isDigits(checksum))
        return result;
    if (protocol::TokenChecksum(body) != checksum) {
        result.fault = TokenFault::Checksum;
        return result;
    }
    const auto date = parseBase(body.substr(0, 6), 16);
    const auto time = parseBase(body.substr(6, 6), 16);
    // The time only has to be at most 235959; beyond that its value is not used.
    if (!date || !time || *time > 235959)
        return result;
    if (*date != yymmdd(today)) {
        result.fault = TokenFault::WrongDate;
        return result;
    }
    const std::string_view cardPart = body.substr(kStampLength + kProjectHexLength);
    // Each scrambled byte is two hex digits, so an odd card part cannot be split into bytes.
    if (cardPart.size() % 2 != 0)
        return result;

    CardLookupRequest request;
    request.projectCode = m_scrambler.Unscramble(body.substr(kStampLength, kProjectHexLength));
    // Card code and card number were scrambled separately and joined without a separator. Every
    // field starts from the scrambler's start state, so a split at the true boundary gives back
    // both fields exactly; any other split turns the first byte of the number part into noise.
    const std::size_t bytes = cardPart.size() / 2;
    // Every code length from zero bytes up is tried, always leaving at least six bytes for the
    // number; a card part of 16 bytes yields 11 splits.
    for (std::size_t codeBytes = 0; codeBytes + kMinCardNumberLength <= bytes; ++codeBytes) {
        std::string number = m_scrambler.Unscramble(cardPart.substr(2 * codeBytes));
        // Splits whose number has a non-digit or more than 18 characters are dropped, which keeps
        // number() within long long.
        if (!isDigits(number) || number.size() > 18)
            continue;
        request.candidates.push_back({m_scrambler.Unscramble(cardPart.substr(0, 2 * codeBytes)), std::move(number)});
    }
    if (request.candidates.empty())
        return result;
    // Ten-character card codes go first; among the rest, shorter card numbers go before longer
    // ones.
    std::stable_sort(request.candidates.begin(), request.candidates.end(), [](const CardKey &a, const CardKey &b) {
        const bool aTen = a.cardCode.size() == 10;
        const bool bTen = b.cardCode.size() == 10;
        if (aTen != bTen)
            return aTen;
        return a.cardNumber.size() < b.cardNumber.size();
    });
    result.value = std::move(request);
    // The fault is set last, so any earlier return leaves Malformed or the fault already chosen.
    result.fault = TokenFault::None;
    return result;
}

Decoded<SettingsRequest> TokenDecoder::decodeSettings(std::string_view id, const protocol::Timestamp &today) const
{
    Decoded<SettingsRequest> result;
    constexpr std::size_t minimumBlock = kTerminalCodeLength + kProjectCodeLength;
    // 14 stamp digits plus at least 36 hex digits: 18 bytes for a 15-character block and its 3
    // checksum digits.
    if (id.size() < kSettingsStampLength + 2 * (minimumBlock + kChecksumLength) || id.size() > kMaxSettingsIdLength)
        return result;
    const std::string_view stamp = id.substr(0, kSettingsStampLength);
    const std::string_view scrambled = id.substr(kSettingsStampLength);
    if (!isDigits(stamp) || scrambled.size() % 2 != 0 || !isHex(scrambled))
        return result;
    std::string checksum;
    const auto block = withoutBlockChecksum(m_scrambler.Unscramble(scrambled), checksum);
    if (!block)
        return result;
    if (protocol::BlockChecksum(*block) != checksum) {
        result.fault = TokenFault::Checksum;
        return result;
    }
    // Only the yyyymmdd part is compared; hhnnss only had to be digits.
    if (parseBase(stamp.substr(0, 8), 10).value_or(0) != yyyymmdd(today)) {
        result.fault = TokenFault::WrongDate;
        return result;
    }
    // The checksum sat after the first project character; it is already taken out, so the fields
    // are sliced from the joined block: 9 terminal, 6 project, the rest the version.
    result.value.terminalCode = block->substr(0, kTerminalCodeLength);
    result.value.projectCode = block->substr(kTerminalCodeLength, kProjectCodeLength);
    result.value.programVersion = protocol::trimmed(std::string_view(*block).substr(minimumBlock));
    result.fault = TokenFault::None;
    return result;
}

namespace {

// A booking-shaped token: Scramble("yymmddhhnnss" + block with BlockChecksum after its tenth
// character); the block is read by `parse` once stamp and checksum are right.
Decoded<BookingBlock> decodeStampedBlock(const protocol::Scrambler &scrambler, std::string_view token,
                                         const protocol::Timestamp &today, std::size_t minimumBlock,
                                         std::optional<BookingBlock> (*parse)(std::string_view))
{
    Decoded<BookingBlock> result;
    // Length cap, even length and hex are checked before anything is unscrambled.
    if (token.size() > kMaxBookingTokenLength || token.size() % 2 != 0 || !isHex(token))
        return result;
    const std::string plain = scrambler.Unscramble(token);
    // Room for the 12-digit stamp, 3 checksum digits and the parser's minimum block.
    if (plain.size() < kBookingStampLength + kChecksumLength + minimumBlock)
        return result;
    const std::string_view stamp = std::string_view(plain).substr(0, kBookingStampLength);
    if (!isDigits(stamp))
        return result;
    std::string checksum;
    // The checksum position is counted from the end of the stamp, so it follows the block's tenth
    // character.
    const auto block = withoutBlockChecksum(std::string_view(plain).substr(kBookingStampLength), checksum);
    if (!block)
        return result;
    if (protocol::BlockChecksum(*block) != checksum) {
        result.fault = TokenFault::Checksum;
        return result;
    }
    // Only yymmdd is compared; a stamp that does not parse reads as -1 and never matches.
    if (parseBase(stamp.substr(0, 6), 10).value_or(-1) != yymmdd(today)) {
        result.fault = TokenFault::WrongDate;
        return result;
    }
    // The block is parsed only after checksum and day are right; a block that does not parse stays
    // Malformed.
    auto parsed = parse(*block);
    if (!parsed)
        return result;
    result.value = std::move(*parsed);
    result.fault = TokenFault::None;
    return result;
}

} // namespace

Decoded<BookingBlock> TokenDecoder::decodeBooking(std::string_view token, const protocol::Timestamp &today) const
{
    return decodeStampedBlock(m_scrambler, token, today, kBookingBlockLength, parseBookingBlock);
}

Decoded<BookingBlock> TokenDecoder::decodeConversion(std::string_view token, const protocol::Timestamp &today) const
{
    return decodeStampedBlock(m_scrambler, token, today, kConversionBlockLength, parseConversionBlock);
}

std::string canonicalBookingToken(std::string_view token)
{
    // Only a to f are raised; other characters are copied unchanged and not checked.
    std::string canonical(token);
    for (char &c : canonical)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return canonical;
}

std::optional<BookingBlock> parseBookingBlock(std::string_view block)
{
    // The widths add up to 149, the block length; the first 24 add up to 141, the conversion
    // length.
    if (block.size() < kBookingBlockLength)
        return std::nullopt;
    std::array<std::string_view, kBookingWidths.size()> f;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kBookingWidths.size(); ++i) {
        // All extra length goes to field 1 and shifts the rest: a 152-character block gives a
        // 9-character card number.
        const std::size_t width = kBookingWidths[i] + (i == 0 ? block.size() - kBookingBlockLength : 0);
        f[i] = block.substr(at, width);
        at += width;
    }

    // The card number must be plain digits (no sign), and the direction only "0" or "1".
    if (!isDigits(f[0]) || (f[1] != "0" && f[1] != "1"))
        return std::nullopt;
    std::array<long long, kBookingWidths.size()> n{};
    for (std::size_t i = 0; i < kBookingWidths.size(); ++i) {
        if (i == 1 || i == 4 || i == 5 || i == 6 || i == 23)
            continue; // direction, note, project, terminal, company: texts
        // Every other field must read as a padded number; one bad field rejects the whole block.
        const auto value = paddedNumber(f[i]);
        if (!value)
            return std::nullopt;
        n[i] = *value;
    }
    // A card number of all zeros, or one that reads as zero, is no booking.
    if (n[0] <= 0)
        return std::nullopt;

    BookingBlock b;
    b.cardNumber = n[0];
    b.add = f[1] == "1";
    b.balance = n[2];
    b.value = n[3];
    b.note = protocol::trimmed(f[4]);
    b.projectCode = std::string(f[5]);
    b.terminalCode = std::string(f[6]);
    b.rewardType = static_cast<int>(n[7]);
    b.pointsPerUnit = n[8];
    b.rewardUnit = n[9];
    b.requiredBalance = n[10];
    b.employee = n[11];
    b.cardType = static_cast<int>(n[12]);
    b.customerId = n[13];
    // Flags read as true only for exactly 1; 0, 2 or -1 all give false.
    b.amountInCents = n[14] == 1;
    b.parentCard = n[15];
    b.organisationReward = n[16] == 1;
    b.rewardPerCustomer = n[17] == 1;
    b.exactReward = static_cast<int>(n[18]);
    b.serverComputesReward = n[19] == 1;
    b.bonusA = static_cast<int>(n[20]);
    b.bonusB = static_cast<int>(n[21]);
    b.giftCardType = static_cast<int>(n[22]);
    b.company = std::string(f[23]);
    b.giftValidDays = static_cast<int>(n[24]);
    b.contribution = static_cast<int>(n[25]);
    return b;
}

std::optional<BookingBlock> parseConversionBlock(std::string_view block)
{
    if (block.size() < kConversionBlockLength)
        return std::nullopt;
    // Fields 1 to 24 with direction "2"; read as an add with fields 25 and 26 zero.
    const std::size_t direction = kBookingWidths[0] + block.size() - kConversionBlockLength;
    if (block[direction] != '2')
        return std::nullopt;
    std::string asBooking(block);
    // Rewritten to "1" so parseBookingBlock accepts it as an add; the 8 appended zeros fill fields
    // 25 and 26, four characters each, which then read as 0.
    asBooking[direction] = '1';
    asBooking.append(kBookingBlockLength - kConversionBlockLength, '0');
    return parseBookingBlock(asBooking);
}

} // namespace central
