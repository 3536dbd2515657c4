// The employee service's reply as the log-in reads it.
#include "FuzzSupport.h"

#include <EmployeeLoginCall.h>

#include <algorithm>
#include <cctype>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const auto reply = customers::parseEmployeeLoginReply(text);
    // A lowercase copy lets the check find "success" in any letter case, and passing each byte as
    // unsigned char keeps tolower defined for bytes above 0x7F.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    fuzz::require(reply.has_value() == (lower.find("success") != std::string::npos),
                  "a reply logs in exactly when it holds \"success\"");
    return 0;
}
