// The gift card conversion (a booking request whose direction is "2") and the two card
// transfer services, whose request travels in scrambled headers.
#include "Handlers.h"

#include "HandlerSupport.h"
#include "Store.h"

#include <Checksums.h>

#include <optional>

namespace central {
namespace {

// Accepts non-empty, even-length hex only; header names and values that fail this are not
// unscrambled.
bool isHexText(std::string_view text)
{
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::optional<long long> cardNumberOf(const std::string &text)
{
    // Accepts at most twelve digits, so stoll cannot overflow; signs, blanks and empty text are
    // refused.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// The transfer's fields, each header's name and value unscrambled; the checksum in the clear.
struct TransferHeaders {
    std::string oldCard, newCard, project, terminal, conversionType, org, checksum;
    // Optional, so a missing balance header is told apart from one that is present.
    std::optional<std::string> balance;
};

// Each scrambled header's field; the checksum is read in the clear.
struct HeaderField {
    std::string_view name;
    std::string TransferHeaders::*field;
};
// Balance and checksum are not in this table: the checksum is read in the clear, and the balance
// goes to an optional.
constexpr HeaderField kTransferFields[] = {
    {"oldCard", &TransferHeaders::oldCard},   {"newCard", &TransferHeaders::newCard},
    {"project", &TransferHeaders::project},   {"terminal", &TransferHeaders::terminal},
    {"conversionType", &TransferHeaders::conversionType}, {"org", &TransferHeaders::org},
};

TransferHeaders transferHeadersOf(const HttpRequest &request, const protocol::Scrambler &scrambler)
{
    TransferHeaders h;
    // When a name repeats, the last header wins; a value that is not hex is stored as empty text.
    for (const auto &[scrambledName, value] : request.headers) {
        if (!isHexText(scrambledName))
            continue;
        const std::string name = scrambler.Unscramble(scrambledName);
        if (name == "checksum") {
            h.checksum = value;
            continue;
        }
        const std::string plain = isHexText(value) ? scrambler.Unscramble(value) : std::string();
        if (name == "balance")
            h.balance = plain;
        for (const HeaderField &f : kTransferFields)
            if (name == f.name)
                h.*f.field = plain;
    }
    return h;
}

// The partner programme's service answers in words.
std::string partnerText(int code)
{
    switch (code) {
    // These two codes share one text, and every code not listed gets the generic one.
    case TransferCode::kAlreadyTransferred:
    case TransferCode::kOldCardNotFound:
        return "Chipkaart is al geconverteerd of niet gevonden.";
    case TransferCode::kNewCardLinked:
        return "Nieuwe barcodepas is reeds gekoppeld.";
    case TransferCode::kBlocked:
        return "Pas geblokkeerd.";
    case TransferCode::kNewCardUnknown:
        return "Nieuwe pas is niet in database geregistreerd.";
    default:
        return "Data communicatiefout.";
    }
}

} // namespace

Reply CentralService::giftConversion(const BookingBlock &block, std::string_view token) const
{
    return guarded("ERROR=" + std::to_string(Refusal::kServiceFailure), [&] {
        // outcome is filled inside the write. A refusal other than 0 is answered as ERROR=code;
        // otherwise the new balance follows SUCCESS=.
        ConversionOutcome outcome;
        m_pool.write([&](Store &writer) {
            outcome = writer.convertGiftCard(block, canonicalBookingToken(token), m_config.clock());
        });
        if (outcome.refusal != 0)
            return errorCode(outcome.refusal);
        return line("SUCCESS=" + std::to_string(outcome.newBalance));
    });
}

Reply CentralService::cardTransfer(const HttpRequest &request, TransferKind kind) const
{
    const TransferHeaders h = transferHeadersOf(request, m_scrambler);
    // kDone gives "ok" for both kinds; any other code goes to the partner as words and to the
    // other kind as ERROR=code.
    const auto answer = [kind](int code) {
        if (code == TransferCode::kDone)
            return line("ok");
        return kind == TransferKind::Partner ? line(partnerText(code)) : line("ERROR=" + std::to_string(code));
    };
    const std::optional<long long> oldCard = cardNumberOf(h.oldCard);
    const std::optional<long long> newCard = cardNumberOf(h.newCard);
    std::optional<long long> balance;
    // Only the partner transfer carries a balance, which must be up to twelve digits. Without one,
    // the request is refused before the checksum is looked at.
    if (kind == TransferKind::Partner) {
        balance = cardNumberOf(h.balance.value_or(std::string()));
        if (!balance)
            return answer(TransferCode::kCommunication);
    }
    // The checksum covers the unscrambled old card, new card, project, terminal and org, joined
    // without separators; conversionType and balance are outside it. A mismatch is answered as a
    // communication error, with no storage work.
    if (!oldCard || !newCard
        || protocol::BlockChecksum(h.oldCard + h.newCard + h.project + h.terminal + h.org) != h.checksum)
        return answer(TransferCode::kCommunication);
    return guarded("ERROR=" + std::to_string(TransferCode::kCommunication), [&] {
        int code = TransferCode::kCommunication;
        m_pool.write([&](Store &writer) {
            // balance stays empty for the non-partner kind.
            code = writer.transferCard({h.project, h.terminal, *oldCard, *newCard, balance}, m_config.clock());
        });
        return answer(code);
    });
}

} // namespace central
