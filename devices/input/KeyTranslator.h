#pragma once

#include "InputProjectRules.h"

#include <string_view>

namespace devices::input {

// The key code a card reader's key stands for on this terminal. Readers of 65-series projects
// type with a Belgian layout: the number row's unshifted characters become digits and 'Q'
// becomes 'A'. Then the project's rules may make Shift, the key after Alt or every key above
// '9' count for nothing (0). Card input and the transaction screen's barcode field share it.
class KeyTranslator {
public:
    KeyTranslator(std::string_view projectCode, int organisation, int terminalNumber);

    // One key, in the order typed; 0 when it counts for nothing.
    int translate(int keyCode);

private:
    bool m_sixtyFiveSeries;
    InputProjectRule m_rule;
    bool m_afterAlt = false;
};

} // namespace devices::input
