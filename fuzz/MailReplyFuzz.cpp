// The mail services' replies as the terminal reads them: a mail counts as sent only on "ok".
#include "FuzzSupport.h"

#include <TemplateMail.h>

#include <ReplyList.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    fuzz::require(customers::mail::mailAccepted(text) == (protocol::trimmed(text) == "ok"),
                  "a reply is accepted exactly when it reads \"ok\"");
    return 0;
}
