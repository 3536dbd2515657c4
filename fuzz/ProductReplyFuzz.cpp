// The product service's reply as the product scan reads it, then the booking it leads to.
#include "FuzzSupport.h"

#include <ProductScan.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto product = projects::partners::readProductReply(fuzz::textOf(data, size));
    if (!product)
        return 0;
    for (const bool add : {true, false}) {
        auto decision = projects::partners::decideProductBooking(*product, add, 1000000);
        if (decision.refusal)
            continue;
        fuzz::require(decision.booking.enteredValue >= 0 && decision.booking.reward >= 0, "never negative");
        (void)projects::partners::productTexts(decision.booking, [](long long c) { return QString::number(c); });
    }
    return 0;
}
