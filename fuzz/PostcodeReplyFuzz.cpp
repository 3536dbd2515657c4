// The postcode table's reply, read as the postcode button reads it.
#include "FuzzSupport.h"

#include <CustomerReplies.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const std::optional<customers::PostcodeAddress> address = customers::readPostcodeReply(text);
    if (!address)
        return 0;
    for (const QString &value : {address->street, address->city, address->province}) {
        // One segment each, from the first line only.
        fuzz::require(!value.contains(QLatin1Char('|')), "segments split at |");
        fuzz::require(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')), "first line only");
    }
    return 0;
}
