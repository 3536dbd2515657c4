/*
 * Decodes and checks the customer requests' tokens and bodies before the store is used. A sealed
 * token is even-length hex followed by a three-digit checksum; decodeSealedBlock checks the
 * checksum and unscrambles, and decodeDatedSealedBlock also requires the block to begin with a
 * moment on the service's day and strips that moment. Helpers then read a project code, padded
 * card numbers, number pairs and postcode requests from the block. parseCustomerSave checks each
 * key=value line of a save against the field table and builds a CustomerSave from the values it
 * accepts.
 */
#include "CustomerRequests.h"

#include "Checksums.h"
#include "Dates.h"
#include "IniFile.h"
#include "ReplyList.h"

#include <algorithm>
#include <array>
#include <map>

namespace central {
namespace {

constexpr std::size_t kChecksumLength = 3;
constexpr std::size_t kMomentLength = 19; // "dd-mm-yyyy hh:nn:ss"
constexpr std::size_t kMinNumberWidth = 6;
constexpr std::size_t kHouseNumberWidth = 8;
// Eighteen significant digits always fit in a long long.
constexpr std::size_t kMaxNumberDigits = 18;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

bool isHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<long long> digitsNumber(std::string_view text)
{
    // Leading zeros do not count toward the digit limit: "000123" gives 123, "0000" gives 0, and
    // 19 significant digits give nothing.
    if (text.empty() || !isDigits(text))
        return std::nullopt;
    const std::size_t firstNonZero = text.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos)
        return 0;
    if (text.size() - firstNonZero > kMaxNumberDigits)
        return std::nullopt;
    return paddedNumber(text);
}

// "dd-mm-yyyy hh:nn:ss" on the service's day.
std::optional<bool> isToday(std::string_view moment, const protocol::Timestamp &today)
{
    // Only the separator positions are checked here; the date is read day-first by isoDayFrom.
    if (moment.size() != kMomentLength || moment[2] != '-' || moment[5] != '-' || moment[10] != ' '
        || moment[13] != ':' || moment[16] != ':')
        return std::nullopt;
    const auto day = isoDayFrom(moment.substr(0, 10), DayOrder::DayFirst);
    const std::string_view time = moment.substr(11);
    // The time parts are checked only for being digits, not for their range.
    if (!day || !isDigits(time.substr(0, 2)) || !isDigits(time.substr(3, 2)) || !isDigits(time.substr(6, 2)))
        return std::nullopt;
    // Returns nothing for a malformed moment, false for a valid moment on another day, and true
    // for today.
    return *day == isoDate(today);
}

// Bytes a stored text field may not hold: control characters (line breaks only in the notes),
// the "|" that separates the link reply's pairs, and the bytes Windows-1252 leaves undefined.
bool holdsOnlyStorableBytes(std::string_view value, bool lineBreaksAllowed)
{
    return std::none_of(value.begin(), value.end(), [&](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        // In notes, CR, LF and tab are let through before the control-character test.
        if (lineBreaksAllowed && (b == '\r' || b == '\n' || b == '\t'))
            return false;
        return b < 0x20 || b == 0x7F || b == '|' || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    });
}

enum class Kind {
    Text,         // up to the limit
    Notes,        // text that may hold line breaks
    Digits,       // empty or digits
    Number,       // a whole number (may be negative)
    Flag,         // "0" or "1"
    Day,          // empty or "d-m-yyyy"
};

// One allowed save line. limit caps the value after unscrambling and trimming, scrambled means the
// value arrives as hex, and text names the CustomerRecord string it is copied into.
struct SaveField {
    std::string_view key;
    Kind kind;
    std::size_t limit;
    bool required;
    bool scrambled = true;
    std::string CustomerRecord::*text = nullptr; // the text field it fills as it stands
};

using C = CustomerRecord;

// Every line of a save in the order the terminal sends them. EXTRA lines may be left out (hidden
// fields); CARDNBRKLANTAANBRENGER and ID__ORGANIZATION come only for new customers,
// CUSTOMERPOINTSPERUNIT only for a few projects.
constexpr std::array<SaveField, 36> kSaveFields = {{
    {"NEWCUSTOMER", Kind::Flag, 1, true, false},
    {"ID", Kind::Digits, 18, true},
    {"CARDNBR", Kind::Digits, 18, true},
    {"NAME", Kind::Text, 50, true, true, &C::name},
    {"FIRSTNAME", Kind::Text, 25, true, true, &C::firstName},
    {"FIRSTLETTERS", Kind::Text, 15, true, true, &C::firstLetters},
    {"NAMEADD", Kind::Text, 15, true, true, &C::nameAdd},
    {"ID__GENDER", Kind::Number, 2, true},
    {"DATE_BIRTH", Kind::Day, 10, true},
    {"STREET", Kind::Text, 75, true, true, &C::street},
    {"STREETNBR", Kind::Digits, 10, true, true, &C::streetNumber},
    {"STREETNBRADD", Kind::Text, 10, true, true, &C::streetNumberAdd},
    {"POSTCODE", Kind::Text, 10, true, true, &C::postcode},
    {"CITY", Kind::Text, 50, true, true, &C::city},
    {"PROVINCE", Kind::Text, 50, true, true, &C::province},
    {"COUNTRY", Kind::Text, 50, true, true, &C::country},
    {"PHONE", Kind::Text, 16, true, true, &C::phone},
    {"MOBILE", Kind::Text, 16, true, true, &C::mobile},
    {"EMAILADDRESS", Kind::Text, 75, true, true, &C::email},
    {"REFERENCE", Kind::Text, 25, true, true, &C::reference},
    {"ID__CUSTCOMPANY", Kind::Number, 4, true},
    {"CARDNBRKLANTAANBRENGER", Kind::Digits, 18, false},
    {"ID__ORGANIZATION", Kind::Number, 9, false},
    {"REFERRER", Kind::Digits, 18, true},
    {"CH_MAILING", Kind::Flag, 1, true},
    {"EXTRA1", Kind::Text, 50, false},
    {"EXTRA2", Kind::Text, 50, false},
    {"EXTRA3", Kind::Text, 50, false},
    {"EXTRA4", Kind::Text, 50, false},
    {"EXTRA5", Kind::Text, 50, false},
    {"EXTRA6", Kind::Text, 50, false},
    {"EXTRA7", Kind::Text, 50, false},
    {"EXTRA8", Kind::Text, 50, false},
    {"CUSTOMERPOINTSPERUNIT", Kind::Text, 10, false, false},
    {"INFO", Kind::Notes, 200, true, true, &C::info},
    {"END", Kind::Text, 1, true, false}, // END=1 .. END=5, checked on their own
}};

// Case-insensitive linear search. Returning the table entry lets parseCustomerSave key its map
// with the table's own string_views, which live for the whole program.
const SaveField *saveField(std::string_view key)
{
    for (const SaveField &field : kSaveFields)
        if (protocol::equalsIgnoringCase(field.key, key))
            return &field;
    return nullptr;
}

bool readsAs(Kind kind, std::string_view value)
{
    switch (kind) {
    case Kind::Text:
        return holdsOnlyStorableBytes(value, false);
    case Kind::Notes:
        return holdsOnlyStorableBytes(value, true);
    case Kind::Digits:
        return isDigits(value);
    case Kind::Number:
        return protocol::readInt(value).has_value();
    case Kind::Flag:
        return value == "0" || value == "1";
    case Kind::Day:
        return value.empty() || isoDayFrom(value, DayOrder::DayFirst).has_value();
    }
    // Reached only for a Kind value outside the enum.
    return false;
}

} // namespace

Decoded<std::string> decodeSealedBlock(std::string_view token, const protocol::Scrambler &scrambler)
{
    Decoded<std::string> result;
    // A token that is too short to hold a checksum, or too long, returns the default result
    // unchanged.
    if (token.size() <= kChecksumLength || token.size() > kMaxSealedTokenLength)
        return result;
    // For example, "ABCD123" splits into scrambled "ABCD" and checksum "123".
    const std::string_view scrambled = token.substr(0, token.size() - kChecksumLength);
    const std::string_view checksum = token.substr(scrambled.size());
    if (scrambled.size() % 2 != 0 || !isHex(scrambled) || !isDigits(checksum))
        return result;
    // The checksum is computed over the scrambled hex text, not over the unscrambled block.
    if (protocol::TokenChecksum(scrambled) != checksum) {
        result.fault = TokenFault::Checksum;
        return result;
    }
    result.value = scrambler.Unscramble(scrambled);
    result.fault = TokenFault::None;
    return result;
}

Decoded<std::string> decodeDatedSealedBlock(std::string_view token, const protocol::Scrambler &scrambler,
                                            const protocol::Timestamp &today)
{
    Decoded<std::string> result = decodeSealedBlock(token, scrambler);
    if (!result.ok())
        return result;
    // A block shorter than the moment gives a short view, which isToday rejects as Malformed.
    const auto onToday = isToday(std::string_view(result.value).substr(0, kMomentLength), today);
    if (!onToday) {
        result.fault = TokenFault::Malformed;
    } else if (!*onToday) {
        result.fault = TokenFault::WrongDate;
    } else {
        // The moment is stripped only on success, so callers see the block that follows it.
        result.value.erase(0, kMomentLength);
    }
    return result;
}

std::optional<std::string> leadingProject(std::string_view block)
{
    if (block.size() < kProjectCodeWidth)
        return std::nullopt;
    const std::string_view code = block.substr(0, kProjectCodeWidth);
    // The code must be ASCII letters and digits only.
    if (!std::all_of(code.begin(), code.end(), [](char c) { return isDigit(c) || isLetter(c); }))
        return std::nullopt;
    return std::string(code);
}

std::optional<long long> paddedCardNumber(std::string_view digits)
{
    // At least six digits, padding included: "000042" gives 42, and "42" is refused.
    if (digits.size() < kMinNumberWidth)
        return std::nullopt;
    return digitsNumber(digits);
}

std::vector<std::pair<long long, long long>> numberPairs(std::string_view digits)
{
    std::vector<std::pair<long long, long long>> pairs;
    if (!isDigits(digits))
        return pairs;
    // Tries every split that leaves at least six digits on each side. For example, 13 digits
    // "0000010000002" give (1, 2) at split 6 and (10, 2) at split 7.
    for (std::size_t split = kMinNumberWidth; split + kMinNumberWidth <= digits.size(); ++split) {
        const auto first = paddedCardNumber(digits.substr(0, split));
        const auto second = paddedCardNumber(digits.substr(split));
        if (first && second)
            pairs.emplace_back(*first, *second);
    }
    return pairs;
}

std::optional<std::string> normalisedPostcode(std::string_view text)
{
    std::string compact;
    // Spaces are dropped and ASCII letters uppercased, so "1234 ab" becomes "1234AB".
    for (const char c : text)
        if (c != ' ')
            compact.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    // Four digits not starting with 0, then two letters.
    if (compact.size() != 6 || compact[0] == '0' || !isDigits(std::string_view(compact).substr(0, 4))
        || !isLetter(compact[4]) || !isLetter(compact[5]))
        return std::nullopt;
    return compact;
}

std::optional<PostcodeRequest> parsePostcodeBlock(std::string_view block)
{
    if (block.size() <= kHouseNumberWidth)
        return std::nullopt;
    // The last eight characters are the zero-padded house number and the rest is the postcode. For
    // example, "1234AB00000012" gives 1234AB and 12.
    const std::string_view number = block.substr(block.size() - kHouseNumberWidth);
    const auto postcode = normalisedPostcode(block.substr(0, block.size() - kHouseNumberWidth));
    const auto houseNumber = digitsNumber(number);
    // House number 0 is refused.
    if (!postcode || !houseNumber || *houseNumber <= 0)
        return std::nullopt;
    return PostcodeRequest{*postcode, *houseNumber};
}

std::optional<CustomerSave> parseCustomerSave(const std::vector<std::string> &lines,
                                              const protocol::Scrambler &scrambler)
{
    std::map<std::string_view, std::string> values; // by the table's key
    std::string ends;
    for (const std::string &line : lines) {
        const std::size_t eq = line.find('=');
        // A line without "=" or with an unknown key rejects the whole save.
        if (eq == std::string::npos)
            return std::nullopt;
        const SaveField *field = saveField(std::string_view(line).substr(0, eq));
        if (!field)
            return std::nullopt;
        const std::string_view raw = std::string_view(line).substr(eq + 1);
        if (field->key == "END") {
            // END values are joined rather than stored, and the join must read "12345" exactly.
            ends += raw;
            continue;
        }
        // A repeated key rejects the save.
        if (values.count(field->key) != 0)
            return std::nullopt;
        std::string value = field->scrambled ? scrambler.Unscramble(raw) : std::string(raw);
        // Scrambled values must be even-length hex; otherwise the unscrambled value is discarded
        // and the save rejected.
        if (field->scrambled && (raw.size() % 2 != 0 || !isHex(raw)))
            return std::nullopt;
        // Only non-text kinds are trimmed before checking; text and notes keep their spaces.
        if (field->kind != Kind::Notes && field->kind != Kind::Text)
            value = protocol::trimmed(value);
        // The length limit applies to the decoded value.
        if (value.size() > field->limit || !readsAs(field->kind, value))
            return std::nullopt;
        values.emplace(field->key, std::move(value));
    }
    if (ends != "12345")
        return std::nullopt;
    for (const SaveField &field : kSaveFields)
        if (field.required && field.key != "END" && values.count(field.key) == 0)
            return std::nullopt;

    const auto text = [&](std::string_view key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    // Missing or unreadable numbers become 0.
    const auto number = [&](std::string_view key) { return protocol::toIntDefault(text(key), 0); };

    CustomerSave save;
    save.isNew = text("NEWCUSTOMER") == "1";
    // An empty ID gives 0.
    save.customerId = digitsNumber(text("ID")).value_or(0);
    const auto card = digitsNumber(text("CARDNBR"));
    // The card number must be present and positive.
    if (!card || *card <= 0)
        return std::nullopt;
    save.cardNumber = *card;

    CustomerRecord &c = save.customer;
    for (const SaveField &field : kSaveFields)
        if (field.text)
            c.*field.text = text(field.key);
    c.name = protocol::trimmed(c.name);
    if (c.name.empty())
        return std::nullopt; // the surname is the one field every customer has
    // For example, -1 becomes 0 and 5 becomes 2.
    c.genderId = std::clamp(number("ID__GENDER"), 0, 2); // -1: nothing chosen
    // An empty birth date stays empty.
    c.birthDate = isoDayFrom(text("DATE_BIRTH"), DayOrder::DayFirst).value_or("");
    c.companyId = number("ID__CUSTCOMPANY");
    c.mailing = text("CH_MAILING") == "1";
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string key = "EXTRA" + std::to_string(i + 1);
        // extraSent tells a hidden EXTRA field apart from one sent empty; saveField gives the
        // table's key, which matches the map's keys.
        const auto found = values.find(saveField(key)->key);
        save.extraSent[i] = found != values.end();
        if (save.extraSent[i])
            c.extraFields[i] = found->second;
    }
    // organizationId is set only when that line was sent.
    if (values.count("ID__ORGANIZATION") != 0)
        save.organizationId = number("ID__ORGANIZATION");
    if (values.count("CUSTOMERPOINTSPERUNIT") != 0)
        save.pointsPerUnit = protocol::readInt(protocol::trimmed(text("CUSTOMERPOINTSPERUNIT")));
    const long long introducer = digitsNumber(text("CARDNBRKLANTAANBRENGER")).value_or(0);
    // A positive introducer card wins over REFERRER; with neither, the result is 0.
    save.referrerCard = introducer > 0 ? introducer : digitsNumber(text("REFERRER")).value_or(0);
    return save;
}

std::optional<std::string> unscrambledBody(std::string_view body, const protocol::Scrambler &scrambler)
{
    const std::string hex = protocol::trimmed(body);
    // After trimming, the body must be non-empty, within kMaxFilterBodyLength, and even-length
    // hex.
    if (hex.empty() || hex.size() > kMaxFilterBodyLength || hex.size() % 2 != 0 || !isHex(hex))
        return std::nullopt;
    return scrambler.Unscramble(hex);
}

} // namespace central
