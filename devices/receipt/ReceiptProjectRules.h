#pragma once

#include <string_view>
#include <vector>

namespace devices {

// Every project exception of receipt printing, in one table (ReceiptProjectRules.cpp).
struct ReceiptProjectRule {
    std::string_view projectCode;
    int extraCopies = 0;              // copies printed on top of the standard number
    bool subtractNoteAndShells = false; // subtractions print the note; "Afgeboekt" lines read "Shells"
    bool plainPointsCards = false;    // cards up to the points-card limit get the points layout
};

// The rule of a project; a rule without exceptions for projects that have none.
const ReceiptProjectRule &receiptProjectRule(std::string_view projectCode);

// The project codes this table names (for the project index).
std::vector<std::string_view> receiptProjectRuleCodes();

} // namespace devices
