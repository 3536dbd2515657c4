// The replies of the customer searches and the card linking, read as the search forms read them.
#include "FuzzSupport.h"

#include <CustomerReplies.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const protocol::Scrambler scrambler = fuzz::demoScrambler();
    for (int language : {0, 2}) {
        const customers::SearchReply ext = customers::readExtSearchReply(text, scrambler, language);
        // A card chosen by the service is a card; the grid's rows come only with the Rows outcome.
        fuzz::require(ext.outcome != customers::SearchOutcome::Found || ext.cardNumber > 0, "found card above 0");
        fuzz::require(ext.outcome == customers::SearchOutcome::Rows || ext.rows.empty(), "rows only as rows");
        for (const customers::ResultRow &row : ext.rows)
            fuzz::require(!row.name.contains(QStringLiteral(";;;")), "cells split at ;;;");
        (void)customers::recordCountText(ext.count);
    }
    const customers::SearchReply plain = customers::readPlainSearchReply(text);
    fuzz::require(plain.rows.empty(), "plain search has no rows");
    const customers::SearchReply link = customers::readLinkReply(text, 0);
    for (const auto &[name, value] : link.fields)
        fuzz::require(name.find('|') == std::string::npos && !value.contains(QLatin1Char('|')), "pairs split at |");
    (void)customers::readMergeReply(text);
    (void)customers::readSaveReply(text);
    return 0;
}
