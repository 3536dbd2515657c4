// The gift card conversion's reply.
#include "FuzzSupport.h"

#include <GiftConversion.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const transactions::cards::ConversionReply reply = transactions::cards::readConversionReply(text);
    using Kind = transactions::cards::ConversionReply::Kind;
    // Any kind other than Error must leave errorText empty, and the text may not be longer than
    // the reply it was read from.
    fuzz::require(reply.kind == Kind::Error || reply.errorText.empty(), "only an error carries an error text");
    fuzz::require(reply.errorText.size() <= text.size(), "the error text comes from the reply");
    return 0;
}
