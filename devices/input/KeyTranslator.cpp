#include "KeyTranslator.h"

#include "KeyCodes.h"

#include <MainLoopRules.h>

#include <array>
#include <utility>

namespace devices::input {
namespace {

// Belgian layout: the number row's unshifted characters, for the digits 0 to 9.
constexpr std::array<int, 10> kBelgianDigitKeys{224, 38, 233, 34, 39, 40, 167, 232, 33, 231};
constexpr int kBelgianQ = 81;
constexpr int kLetterA = 65;
constexpr int kDigitNine = 57;

int mapBelgianKey(int keyCode)
{
    for (std::size_t digit = 0; digit < kBelgianDigitKeys.size(); ++digit)
        if (kBelgianDigitKeys[digit] == keyCode)
            return '0' + int(digit);
    return keyCode == kBelgianQ ? kLetterA : keyCode;
}

} // namespace

KeyTranslator::KeyTranslator(std::string_view projectCode, int organisation, int terminalNumber)
    : m_sixtyFiveSeries(terminal::mainloop::isSixtyFiveSeries(projectCode)),
      m_rule(inputProjectRule(projectCode, organisation, terminalNumber))
{
}

int KeyTranslator::translate(int keyCode)
{
    if (!m_sixtyFiveSeries)
        return keyCode;
    const bool afterAlt = std::exchange(m_afterAlt, keyCode == kKeyAlt);
    keyCode = mapBelgianKey(keyCode);
    if (m_rule.dropsShiftAndKeyAfterAlt && (keyCode == kKeyShift || afterAlt))
        return kKeyNone;
    if (m_rule.digitsOnly && keyCode > kDigitNine)
        return kKeyNone;
    return keyCode;
}

} // namespace devices::input
