/*
 * Looks up a project's chip card security code in the [ChipSecurity] section. The project's own
 * key is tried first, then "Shared" for the listed prefixes or "Default" for all others, and each
 * candidate must pass validCode.
 */
#include "ChipSecurityCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace terminal {
namespace {

constexpr std::string_view kSection = "ChipSecurity";
constexpr std::string_view kSharedKey = "Shared";
constexpr std::string_view kDefaultKey = "Default";
constexpr std::array<std::string_view, 3> kSharedPrefixes{"10", "70", "75"};
constexpr std::size_t kCodeDigits = 6;

std::optional<std::string> validCode(const std::optional<std::string> &value)
{
    // Exactly six characters, all hexadecimal digits of either case: "1a2B3c" passes, "12345" and
    // "12345G" do not.
    if (!value || value->size() != kCodeDigits)
        return std::nullopt;
    const bool hex = std::all_of(value->begin(), value->end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    return hex ? value : std::nullopt;
}

} // namespace

std::string chipSecurityCode(const protocol::IniFile &deployment, std::string_view projectCode)
{
    // An empty project code skips its own lookup and matches no prefix, so it gets the Default
    // code.
    if (!projectCode.empty())
        if (const auto own = validCode(deployment.value(kSection, projectCode)))
            return *own;
    const bool shared = std::any_of(kSharedPrefixes.begin(), kSharedPrefixes.end(),
                                    [projectCode](std::string_view prefix) { return projectCode.starts_with(prefix); });
    // An invalid own code falls through to Shared or Default. An invalid Shared code does not fall
    // back to Default, and the result is then empty.
    return validCode(deployment.value(kSection, shared ? kSharedKey : kDefaultKey)).value_or(std::string());
}

} // namespace terminal
