/*
 * Builds the employee service's log-in call and reads its reply. employeeLoginId packs project
 * code, number and PIN into one id, and employeeLoginTarget appends it URL-encoded to the fixed
 * path. parseEmployeeLoginReply decides from the lower-cased reply whether the log-in succeeded
 * and which organisation it names. A fixed project table answers which projects accept employees
 * at any organisation.
 */
#include "EmployeeLoginCall.h"

#include <FormEncoding.h>
#include <ReplyList.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace customers {
namespace {

constexpr std::size_t kNumberDigits = 6;
constexpr std::size_t kPinDigits = 4;
constexpr std::array<std::string_view, 1> kEveryOrganisationProjects{"900405"};

std::string leftFilled(std::string text, std::size_t width)
{
    // Only pads: a text already at or above the width stays as it is, so a seven-digit number
    // keeps all seven digits.
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// "success" standing as a word of its own anywhere in the text ("unsuccessful" does not count).
bool holdsSuccessWord(std::string_view text)
{
    constexpr std::string_view kWord = "success";
    // Each later search starts one past the previous hit. So "unsuccessful, success" skips the hit
    // inside "unsuccessful" and finds the word that follows.
    for (std::size_t at = text.find(kWord); at != std::string_view::npos; at = text.find(kWord, at + 1)) {
        const std::size_t end = at + kWord.size();
        if ((at == 0 || !isWordCharacter(text[at - 1])) && (end == text.size() || !isWordCharacter(text[end])))
            return true;
    }
    return false;
}

} // namespace

std::string employeeLoginId(std::string_view projectCode, long long number, std::string_view pin)
{
    // Example: project "P", number 42 and PIN "7" give "P0000420007".
    return std::string(projectCode) + leftFilled(std::to_string(number), kNumberDigits)
        + leftFilled(std::string(pin), kPinDigits);
}

std::string employeeLoginTarget(std::string_view projectCode, long long number, std::string_view pin)
{
    return std::string(kEmployeeLoginPath) + protocol::formUrlEncode(employeeLoginId(projectCode, number, pin));
}

std::optional<EmployeeLoginReply> parseEmployeeLoginReply(std::string_view reply)
{
    std::string text = protocol::trimmed(reply);
    // Lower-casing first lets "SUCCESS" and "Success" match the lower-case word.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!holdsSuccessWord(text))
        return std::nullopt;
    const std::size_t equals = text.find('=');
    EmployeeLoginReply result;
    // The first '=' anywhere in the reply is taken, so "success=12" gives organisation 12. A reply
    // without '=' keeps 0.
    if (equals != std::string::npos)
        result.organizationId = protocol::toIntDefault(std::string_view(text).substr(equals + 1), 0);
    return result;
}

bool acceptsEveryOrganisation(std::string_view projectCode)
{
    return std::find(kEveryOrganisationProjects.begin(), kEveryOrganisationProjects.end(), projectCode)
        != kEveryOrganisationProjects.end();
}

std::vector<std::string_view> employeeLoginCodes()
{
    // The views refer to the namespace-scope constant array, which lives for the whole program.
    return {kEveryOrganisationProjects.begin(), kEveryOrganisationProjects.end()};
}

} // namespace customers
