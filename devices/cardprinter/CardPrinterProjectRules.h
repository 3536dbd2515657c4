#pragma once

#include <string_view>
#include <vector>

namespace devices {

// Every project exception of card printing, in one table (CardPrinterProjectRules.cpp). Places
// are preview pixels; -1 or 0 keeps what the layout says.
struct CardPrinterProjectRule {
    std::string_view projectCode;
    int fontSize = 0;              // name and second line
    int nameTop = -1;
    int nameLeft = -1;
    bool nameTopFromPosY = false;  // the PosY setting when present (kUnreadablePosYTop when no number)
    int printCentre = -1;          // the name is printed centred on this x
    bool printsSecondLine = false; // at secondLineLeft, secondLineTop
    int secondLineTop = -1;
    int secondLineLeft = -1;
    bool secondLineIsReference = false; // else the first extra field
    const char16_t *defaultPrinterBefore = nullptr; // made the default printer around a card print
    const char16_t *defaultPrinterAfter = nullptr;
};

inline constexpr int kUnreadablePosYTop = 94;

const CardPrinterProjectRule &cardPrinterProjectRule(std::string_view projectCode);

// The project codes this table names (for the project index).
std::vector<std::string_view> cardPrinterProjectRuleCodes();

} // namespace devices
