#include "InputProjectRules.h"

#include <ProjectCodeList.h>

#include <algorithm>
#include <array>

namespace devices::input {
namespace {

constexpr std::array kTerminals6And7{6, 7};

constexpr std::array kRules = {
    InputProjectRule{.project = "650104", .dropsShiftAndKeyAfterAlt = true},
    InputProjectRule{.project = "650116", .dropsShiftAndKeyAfterAlt = true},
    InputProjectRule{.project = "650101", .organisation = 4, .terminalNumbers = kTerminals6And7, .digitsOnly = true},
    InputProjectRule{.project = "130131", .tenCharactersAreCardNumber = true},
    InputProjectRule{.project = "140110", .ignoresElevenToThirteen = true},
    InputProjectRule{.project = "120629", .zpwCodes = true},
    InputProjectRule{.project = "131016", .barcodeIsCardNumber = true, .depositCardCodes = true},
};

bool applies(const InputProjectRule &row, std::string_view projectCode, int organisation, int terminalNumber)
{
    if (row.project != projectCode)
        return false;
    if (row.organisation != 0 && row.organisation != organisation)
        return false;
    return row.terminalNumbers.empty()
        || std::ranges::find(row.terminalNumbers, terminalNumber) != row.terminalNumbers.end();
}

} // namespace

InputProjectRule inputProjectRule(std::string_view projectCode, int organisation, int terminalNumber)
{
    InputProjectRule merged{.project = projectCode};
    for (const InputProjectRule &row : kRules) {
        if (!applies(row, projectCode, organisation, terminalNumber))
            continue;
        merged.dropsShiftAndKeyAfterAlt |= row.dropsShiftAndKeyAfterAlt;
        merged.digitsOnly |= row.digitsOnly;
        merged.tenCharactersAreCardNumber |= row.tenCharactersAreCardNumber;
        merged.ignoresElevenToThirteen |= row.ignoresElevenToThirteen;
        merged.zpwCodes |= row.zpwCodes;
        merged.barcodeIsCardNumber |= row.barcodeIsCardNumber;
        merged.depositCardCodes |= row.depositCardCodes;
    }
    return merged;
}

std::vector<std::string_view> inputProjectRuleCodes()
{
    return projects::projectCodesOf(kRules, &InputProjectRule::project);
}

} // namespace devices::input
