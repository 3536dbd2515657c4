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
    return "ERROR=" + std::to_string(CustomerRefusal::kServiceFailure);
}

Reply tokenRefusal(TokenFault fault)
{
    return errorCode(fault == TokenFault::WrongDate ? CustomerRefusal::kWrongDate : CustomerRefusal::kTokenInvalid);
}

Reply recordCount(long long count)
{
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
    if (!filter || (!filter->cardNumber && filter->conditions.empty()))
        return std::nullopt;
    return filter;
}

} // namespace

Reply CentralService::saveCustomer(std::string_view target, std::string_view body) const
{
    const auto decoded = decodeDatedSealedBlock(idOf(target), m_scrambler, m_config.clock());
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto project = leadingProject(decoded.value);
    const auto save = parseCustomerSave(decodeFormLines(body), m_scrambler);
    if (!project || decoded.value.size() != kProjectCodeWidth || !save)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        SaveOutcome outcome;
        m_pool.write([&](Store &writer) { outcome = writer.saveCustomer(*project, *save); });
        if (outcome.refusal != 0)
            return errorCode(outcome.refusal);
        return line("SUCCESS=" + std::to_string(outcome.customerId));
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
        if (filter->cardNumber) {
            const auto card = store->card(*filter->cardNumber);
            if (!card || card->projectCode != *project)
                return recordCount(0);
            return line("SUCCESS=" + std::to_string(card->cardNumber));
        }
        const SearchResult result =
            store->searchCustomers(*project, filter->conditions, SearchScope::CardsOfProject, kMaxSearchRows);
        if (form == SearchForm::Plain) {
            if (result.count == 1)
                return line("SUCCESS=" + std::to_string(result.hits.front().cardNumber));
            return recordCount(result.count);
        }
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
    const auto cardNumber = paddedCardNumber(std::string_view(decoded.value).substr(std::min(decoded.value.size(), kProjectCodeWidth)));
    const auto filter = filterOf(body, m_scrambler);
    if (!project || !cardNumber || !filter || filter->cardNumber)
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        auto store = m_pool.acquire();
        const auto card = store->card(*cardNumber);
        if (!card)
            return errorCode(CustomerRefusal::kUnknownCard);
        if (card->projectCode != *project)
            return errorCode(CustomerRefusal::kOtherProject);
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
    const auto project = leadingProject(decoded.value);
    const auto pairs = numberPairs(std::string_view(decoded.value).substr(std::min(decoded.value.size(), kProjectCodeWidth)));
    if (!project || pairs.empty())
        return errorCode(CustomerRefusal::kMalformed);
    return guarded(failure(), [&] {
        LinkOutcome outcome;
        m_pool.write([&](Store &writer) { outcome = writer.linkCard(*project, pairs); });
        if (outcome.refusal != 0)
            return errorCode(outcome.refusal);
        return line("SUCCESS=" + std::to_string(outcome.cardNumber));
    });
}

Reply CentralService::mergeBalances(std::string_view target) const
{
    const auto decoded = decodeSealedBlock(idOf(target), m_scrambler);
    if (!decoded.ok())
        return tokenRefusal(decoded.fault);
    const auto project = leadingProject(decoded.value);
    const auto pairs = numberPairs(std::string_view(decoded.value).substr(std::min(decoded.value.size(), kProjectCodeWidth)));
    if (!project || pairs.empty())
        return errorCode(CustomerRefusal::kMalformed);
    const protocol::Timestamp now = m_config.clock();
    return guarded(failure(), [&] {
        MergeOutcome outcome;
        m_pool.write([&](Store &writer) { outcome = writer.mergeBalances(*project, pairs, now); });
        if (outcome.refusal != 0)
            return errorCode(outcome.refusal);
        return line("SUCCESS=" + std::to_string(outcome.newBalance));
    });
}

} // namespace central
