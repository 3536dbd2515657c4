// The redemption reply and the voucher scan check's reply.
#include "FuzzSupport.h"

#include <VoucherReplies.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const protocol::Scrambler scrambler = fuzz::demoScrambler();
    const std::string_view text = fuzz::textOf(data, size);
    // Languages 0 and 1 are both tried, and in either one a result text may come only from a reply
    // that contains "message;".
    for (int language : {0, 1}) {
        const std::optional<QString> result = transactions::cards::redemptionResultText(text, language);
        fuzz::require(!result || text.find("message;") != std::string_view::npos,
                      "only a reply of the message form has a result");
    }
    (void)transactions::cards::voucherScanReason(text, scrambler);
    // The scan check's reply is only read to exercise it, with the scrambler built once at the
    // first run.
    return 0;
}
