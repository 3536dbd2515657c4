#include "Employees.h"

#include <algorithm>
#include <cctype>

namespace central {
namespace {

constexpr std::size_t kProjectLength = 6;
constexpr std::size_t kMinNumberDigits = 6;
constexpr std::size_t kMaxNumberDigits = 9;
constexpr std::size_t kMinPinLength = 4;

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

std::optional<EmployeeLoginRequest> parseEmployeeLoginId(std::string_view id)
{
    if (id.size() < kProjectLength + kMinNumberDigits + kMinPinLength || id.size() > kMaxEmployeeLoginId)
        return std::nullopt;
    EmployeeLoginRequest request;
    request.project = std::string(id.substr(0, kProjectLength));
    const std::string_view rest = id.substr(kProjectLength);
    for (std::size_t digits = kMinNumberDigits; digits <= kMaxNumberDigits && digits + kMinPinLength <= rest.size();
         ++digits) {
        const std::string_view number = rest.substr(0, digits);
        if (!allDigits(number))
            break;
        // Terminals fill the number with "0" to six digits only: a longer reading that starts
        // with "0" was never sent, it would take a PIN's first digits for the number's last.
        if (digits > kMinNumberDigits && number.front() == '0')
            break;
        request.candidates.push_back({std::stoll(std::string(number)), std::string(rest.substr(digits))});
    }
    if (request.candidates.empty())
        return std::nullopt;
    return request;
}

std::string paddedPin(std::string_view pin)
{
    std::string text(pin);
    if (text.size() < kMinPinLength)
        text.insert(0, kMinPinLength - text.size(), '0');
    return text;
}

} // namespace central
