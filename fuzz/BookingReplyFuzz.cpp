// The booking service's answer in both of its forms.
#include "FuzzSupport.h"

#include <BookingReply.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    // The same text is read in both forms, so one corpus covers both of the parser's paths;
    // replyCode is called only so that it meets the same input.
    for (const bool barForm : {false, true}) {
        const transactions::BookingReply reply = transactions::parseBookingReply(text, barForm);
        fuzz::require(reply.text.size() <= text.size(), "the kept text is the reply trimmed");
        if (!barForm)
            fuzz::require(!reply.success || reply.booked >= -1, "the booked value is absolute or the default");
    }
    (void)transactions::replyCode(text);
    return 0;
}
