// The customer services: save, postcode lookup, search, link and confirm, balance merge.
#include "CustomerRequests.h"
#include "HandlerSupport.h"
#include "Replies.h"
#include "RequestBodies.h"
#include "SearchFilter.h"

namespace central {
namespace {

std::string failure()
{
    // "ERROR=" with the service-failure refusal, passed to guarded as its fallback reply.
    return "ERROR=" + std::to_string(CustomerRefusal::kServiceFailure);
}

Reply tokenRefusal(TokenFault fault)
{
    // Only WrongDate gets its own refusal; Checksum, Malformed and any other fault answer as an
    // invalid token.
    return errorCode(fault == TokenFault::WrongDate ? CustomerRefusal::kWrongDate : CustomerRefusal::kTokenInvalid);
}

Reply recordCount(long long count)
{
    // The "RECORDCOUNT=n" line, sent when a search does not produce a single answer.
    return line("RECORDCOUNT=" + std::to_string(count));
}

// The search conditions of a search or link body; nothing when the body does not read or
// names no condition.
std::optional<SearchFilter> filterOf(std::string_view body, const protocol::Scrambler &scrambler)
{
    const auto text = unscrambledBody(body, scrambler);
    if (!text)
        return std::nullopt;
    auto filter = parseSearchFilter(*text);
    // A filter that parses but has neither a card number nor a condition is refused, so a search
    // never runs without a restriction.
    if (!filter || (!filter->cardNumber && filter->conditions.empty()))
        return std::nullopt;
    return filter;
}

// The digits that follow the project code of a block.
std::string_view afterProject(std::string_view block)
{
    // The clamp makes a block shorter than the code width give an empty view, instead of substr
    // throwing.
    return block.substr(std::min(block.size(), kProjectCodeWidth));
}

// Project code and two numbers (card and customer, or old and new card): confirm and merge.
struct ProjectPairs {
    std::string project;
    std::vector<std::pair<long long, long long>> pairs;
};

std::optional<ProjectPairs> projectAndPairs(std::string_view block)
{
    auto project = leadingProject(block);
    // All possible splits of the remaining digits are offered; choosing among them is left to the
    // store.
    auto pairs = numberPairs(afterProject(block));
    if (!project || pairs.empty())
        return std::nullopt;
    return ProjectPairs{std::move(*project), std::move(pairs)};
}

// A write of the customer services through the one writer: its refusal, else "SUCCESS=" and the
// number the outcome gives.
template <typename Outcome, typename Work>
Reply writtenReply(StorePool &pool, long long Outcome::*answer, Work &&work)
{
    // outcome is read after write returns, so the work must have run by then; a nonzero refusal
    // takes precedence over the answer.
    Outcome outcome;
    pool.write([&](Store &writer) { outcome = work(writer); });
    if (outcome.refusal != 0)
        return errorCode(outcome.refusal);
    // The member pointer picks the number. For example, &SaveOutcome::customerId with 42 gives
    // "SUCCESS=42".
    return line("SUCCESS=" + std::to_string(outcome.*answer));
}

} // namespace

Reply CentralService::saveCustomer(std::string_view target, std::string_view body) const
{
    // A dated token must begin with a moment on the service's day, which the decoder strips.
    const auto decoded = decodeDatedSealedBlock(idOf(target), m_scrambler, m_config.clock());
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto project = leadingProject(decoded.value);
    const auto save = parseCustomerSave(decodeFormLines(body), m_scrambler);
    // After the moment is stripped, the block must be exactly the project code, with nothing after
    // it.
    if (!project || decoded.value.size() != kProjectCodeWidth || !save)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        return writtenReply(m_pool, &SaveOutcome::customerId,
                            [&](Store &writer) { return writer.saveCustomer(*project, *save); });
    });
}

Reply CentralService::postcode(std::string_view target) const
{
    const auto decoded = decodeSealedBlock(idOf(target), m_scrambler);
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto request = parsePostcodeBlock(decoded.value);
    if (!request)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        // Lookups use a pooled store, not the single writer.
        const auto range = m_pool.acquire()->postcodeAddress(request->postcode, request->houseNumber);
        if (!range)
            return errorCode(CustomerRefusal::kUnknownPostcode);
        return line(postcodeReplyLine(*range));
    });
}

Reply CentralService::searchCustomers(std::string_view target, std::string_view body, SearchForm form) const
{
    const auto decoded = decodeDatedSealedBlock(idOf(target), m_scrambler, m_config.clock());
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto project = leadingProject(decoded.value);
    const auto filter = filterOf(body, m_scrambler);
    if (!project || decoded.value.size() != kProjectCodeWidth || !filter)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        auto store = m_pool.acquire();
        // A card number in the filter skips the condition search. A card of another project
        // answers RECORDCOUNT=0, the same as a card that does not exist.
        if (filter->cardNumber) {
            const auto card = store->card(*filter->cardNumber);
            if (!card || card->projectCode != *project)
                return recordCount(0);
            return line("SUCCESS=" + std::to_string(card->cardNumber));
        }
        // Hits are capped at kMaxSearchRows, while count can be larger than the number of hits.
        const SearchResult result =
            store->searchCustomers(*project, filter->conditions, SearchScope::CardsOfProject, kMaxSearchRows);
        // The plain form answers with a card number only for exactly one match; 3 matches give
        // "RECORDCOUNT=3".
        if (form == SearchForm::Plain) {
            if (result.count == 1)
                return line("SUCCESS=" + std::to_string(result.hits.front().cardNumber));
            return recordCount(result.count);
        }
        // The list form sends one scrambled row per hit, or the count when there are none.
        if (result.hits.empty())
            return recordCount(result.count);
        std::vector<std::string> rows;
        for (const SearchHit &hit : result.hits)
            rows.push_back(searchRowLine(hit.cardNumber, hit.customer, m_scrambler));
        return lines(rows);
    });
}

Reply CentralService::linkCustomer(std::string_view target, std::string_view body) const
{
    const auto decoded = decodeDatedSealedBlock(idOf(target), m_scrambler, m_config.clock());
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto project = leadingProject(decoded.value);
    // The digits after the project code are the card number and need at least six of them.
    const auto cardNumber = paddedCardNumber(afterProject(decoded.value));
    const auto filter = filterOf(body, m_scrambler);
    // Linking searches by conditions only, so a card-number filter is malformed here.
    if (!project || !cardNumber || !filter || filter->cardNumber)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        auto store = m_pool.acquire();
        const auto card = store->card(*cardNumber);
        if (!card)
            return errorCode(CustomerRefusal::kUnknownCard);
        if (card->projectCode != *project)
            return errorCode(CustomerRefusal::kOtherProject);
        // Only a card with no customer that is not blacklisted may be linked.
        if (card->customerId != 0 || card->blacklisted)
            return errorCode(CustomerRefusal::kNotAllowed);
        const SearchResult result =
            store->searchCustomers(*project, filter->conditions, SearchScope::CustomersWithoutCard, kMaxSearchRows);
        if (result.count != 1)
            return recordCount(result.count);
        return line(linkReplyLine(result.hits.front().customer));
    });
}

Reply CentralService::confirmLink(std::string_view target) const
{
    const auto decoded = decodeDatedSealedBlock(idOf(target), m_scrambler, m_config.clock());
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    // The block is project code plus card/customer digits, which are split into every candidate
    // pair.
    const auto request = projectAndPairs(decoded.value);
    if (!request)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        return writtenReply(m_pool, &LinkOutcome::cardNumber,
                            [&](Store &writer) { return writer.linkCard(request->project, request->pairs); });
    });
}

Reply CentralService::mergeBalances(std::string_view target) const
{
    // Unlike confirmLink, merging takes an undated token.
    const auto decoded = decodeSealedBlock(idOf(target), m_scrambler);
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto request = projectAndPairs(decoded.value);
    if (!request)
        return errorCode(CustomerRefusal::kMalformed);
    // The clock is read once, before the write, so the merge uses one moment throughout.
    const protocol::Timestamp now = m_config.clock();
    return guarded(failure(), [&] {
        return writtenReply(m_pool, &MergeOutcome::newBalance, [&](Store &writer) {
            return writer.mergeBalances(request->project, request->pairs, now);
        });
    });
}

} // namespace central
