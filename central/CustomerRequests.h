#pragma once

#include "Records.h"
#include "Scrambler.h"
#include "Stamps.h"
#include "TokenDecoder.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace central {

// Refusal codes of the customer services (save, postcode, search, link, merge). The terminal
// shows "Error <code>" for a refused save; the search and link forms only read their own words.
namespace CustomerRefusal {
inline constexpr int kBothRegistered = 104;   // merge: both cards have a customer
inline constexpr int kMalformed = 200;        // a body or block that does not read
inline constexpr int kNotAllowed = 700;       // blocked card, wrong card type, taken card or customer
inline constexpr int kServiceFailure = 1000;  // the service could not read or store
inline constexpr int kTokenInvalid = 1001;    // length, hexadecimal, checksum
inline constexpr int kWrongDate = 1003;
inline constexpr int kUnknownCard = 1006;
inline constexpr int kOtherProject = 1007;
inline constexpr int kUnknownCustomer = 1008; // the customer is no customer of this card or project
inline constexpr int kUnknownReferrer = 1009; // the referral card is no other card of the project
inline constexpr int kUnknownPostcode = 1010;
} // namespace CustomerRefusal

inline constexpr std::size_t kMaxSealedTokenLength = 400;

// Sealed block: Scramble(block) followed by TokenChecksum of the scrambled text.
Decoded<std::string> decodeSealedBlock(std::string_view token, const protocol::Scrambler &scrambler);

// A sealed block that starts with "dd-mm-yyyy hh:nn:ss": the text after it, when that moment
// is on the service's day (else WrongDate).
Decoded<std::string> decodeDatedSealedBlock(std::string_view token, const protocol::Scrambler &scrambler,
                                            const protocol::Timestamp &today);

// The project code that opens a block (six characters, letters or digits).
inline constexpr std::size_t kProjectCodeWidth = 6;
std::optional<std::string> leadingProject(std::string_view block);

// Two numbers zero-filled to at least six digits and written one after the other. A text of
// more than twelve digits can be split in more than one way; every split is given, and the
// caller keeps the one that names records that exist.
std::vector<std::pair<long long, long long>> numberPairs(std::string_view digits);
// One number zero-filled to at least six digits.
std::optional<long long> paddedCardNumber(std::string_view digits);

// Postcode lookup block: the postcode as typed (upper-cased, trimmed), then the house number
// zero-filled to eight characters.
struct PostcodeRequest {
    std::string postcode; // normalised: "1234AB"
    long long houseNumber = 0;
};
std::optional<PostcodeRequest> parsePostcodeBlock(std::string_view block);
// "1234 AB", "1234ab" -> "1234AB"; nothing for a text that is no Dutch postcode.
std::optional<std::string> normalisedPostcode(std::string_view text);

// The customer save as posted: KEY=value lines, values scrambled except NEWCUSTOMER, END and
// CUSTOMERPOINTSPERUNIT.
struct CustomerSave {
    bool isNew = false;
    long long customerId = 0; // 0 when none was sent
    long long cardNumber = 0;
    CustomerRecord customer;  // id and category are not sent
    long long referrerCard = 0;    // CARDNBRKLANTAANBRENGER, else REFERRER; 0 none
    std::optional<int> organizationId;
    std::optional<int> pointsPerUnit;
    std::vector<bool> extraSent = std::vector<bool>(8); // extras without a line keep their value
};

// Nothing when a line is missing, repeated or unknown, a value is too long, does not read as its
// kind, or holds a byte a stored field may not hold (control characters, "|", bytes that
// Windows-1252 leaves undefined).
std::optional<CustomerSave> parseCustomerSave(const std::vector<std::string> &lines,
                                              const protocol::Scrambler &scrambler);

// The scrambled filter body of the search and link services, as one hexadecimal line.
inline constexpr std::size_t kMaxFilterBodyLength = 16 * 1024;
std::optional<std::string> unscrambledBody(std::string_view body, const protocol::Scrambler &scrambler);

} // namespace central
