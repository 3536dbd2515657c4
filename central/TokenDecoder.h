#pragma once

#include "Scrambler.h"
#include "Stamps.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// Why a request could not be read; each service turns this into its own reply.
enum class TokenFault {
    None,
    Malformed, // wrong length, not hexadecimal, fields that do not parse
    Checksum,  // the checksum does not match the text it guards
    WrongDate, // a well-formed request stamped with another day than the service's
};

template <typename T>
struct Decoded {
    TokenFault fault = TokenFault::Malformed;
    T value{};
    bool ok() const { return fault == TokenFault::None; }
};

// One way to split the card part of a lookup token into card code and card number.
struct CardKey {
    std::string cardCode;
    std::string cardNumber; // digits only, at least six
    // A number of all zeros means "look the card up by its code".
    bool byNumber() const;
    long long number() const; // 0 when it does not fit
};

struct CardLookupRequest {
    std::string projectCode;
    // Every split whose number part reads as digits, best first: a ten-character card code,
    // then shorter card numbers before longer ones. The caller takes the first that resolves.
    std::vector<CardKey> candidates;
};

struct SettingsRequest {
    std::string terminalCode;
    std::string projectCode;
    std::string programVersion; // trimmed
};

// The 26 fields of a booking, numbers already read ("00-1" reads as -1).
struct BookingBlock {
    long long cardNumber = 0;
    bool add = false;
    long long balance = 0; // the balance the terminal saw
    long long value = 0;
    std::string note; // trimmed
    std::string projectCode;
    std::string terminalCode;
    int rewardType = 0;
    long long pointsPerUnit = 0;
    long long rewardUnit = 0;
    long long requiredBalance = 0;
    long long employee = 0;
    int cardType = 0;
    long long customerId = 0;
    bool amountInCents = false; // field 15 "1": the value is a purchase amount in cents
    long long parentCard = 0;
    bool organisationReward = false;
    bool rewardPerCustomer = false;
    int exactReward = 0;
    bool serverComputesReward = false;
    int bonusA = 0;
    int bonusB = 0;
    int giftCardType = 0;
    std::string company; // a number, or "gift"
    int giftValidDays = 0;
    int contribution = 0;
};

inline constexpr std::size_t kBookingBlockLength = 149;
inline constexpr std::size_t kConversionBlockLength = 141; // fields 1 to 24: the gift card conversion
inline constexpr std::size_t kMaxCardTokenLength = 600;
inline constexpr std::size_t kMaxSettingsIdLength = 400;
inline constexpr std::size_t kMaxBookingTokenLength = 600;

// Reads the request tokens the terminal builds. Pure: no clock, no I/O; the service's day is a
// parameter so that tests can fix it.
class TokenDecoder {
public:
    explicit TokenDecoder(protocol::ScramblerConstants constants) : m_scrambler(constants) {}

    // Dated token: date and time hex stamps, Scramble(project), Scramble(card code),
    // Scramble(card number), TokenChecksum.
    Decoded<CardLookupRequest> decodeCardLookup(std::string_view token, const protocol::Timestamp &today) const;
    // "yyyymmddhhnnss" + Scramble(terminal block with BlockChecksum after its tenth character).
    Decoded<SettingsRequest> decodeSettings(std::string_view id, const protocol::Timestamp &today) const;
    // Scramble("yymmddhhnnss" + booking block with BlockChecksum after its tenth character).
    Decoded<BookingBlock> decodeBooking(std::string_view token, const protocol::Timestamp &today) const;
    // The same form carrying a gift card conversion block (direction "2", fields 1 to 24).
    Decoded<BookingBlock> decodeConversion(std::string_view token, const protocol::Timestamp &today) const;

private:
    protocol::Scrambler m_scrambler;
};

// A booking token as upper-case hexadecimal. Both cases decode to the same request, so the
// replay guard compares this form: changing the case of a letter is no new booking.
std::string canonicalBookingToken(std::string_view token);

// Fields of a plain booking block (no stamp, no checksum). A block longer than 149 characters
// carries a card number of more than six digits: the extra length belongs to field 1.
std::optional<BookingBlock> parseBookingBlock(std::string_view block);
// A gift card conversion block (fields 1 to 24, direction "2"), read as an add whose fields 25
// and 26 are zero.
std::optional<BookingBlock> parseConversionBlock(std::string_view block);

// A field padded with '0' to a width: "000123" is 123, "00-1" is -1; std::nullopt for anything
// that is not such a number or does not fit.
std::optional<long long> paddedNumber(std::string_view text);

} // namespace central
