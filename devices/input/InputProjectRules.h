#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace devices::input {

// Every project exception of card input from keys, in one table (InputProjectRules.cpp). A
// project without a row follows the general rules (all members at their defaults). The Belgian
// key translation of the 65-series is no row: it belongs to every project of that series.
struct InputProjectRule {
    std::string_view project;
    // Applies only at this organisation (0: every organisation) and on these terminal numbers
    // (the terminal code without its first character; empty: every terminal).
    int organisation = 0;
    std::span<const int> terminalNumbers{};

    // 650104, 650116: Shift and the key after Alt count for nothing.
    bool dropsShiftAndKeyAfterAlt = false;
    // 650101 at organisation 4 on terminals 6 and 7: keys above '9' count for nothing.
    bool digitsOnly = false;
    // 130131: a 10-character code is the card number in its last six characters.
    bool tenCharactersAreCardNumber = false;
    // 140110: codes of 11 to 13 characters are ignored.
    bool ignoresElevenToThirteen = false;
    // 120629: a 15-character code with "zpw" at characters 7 to 9 holds the card number in
    // characters 10 to 14; its card barcodes are looked up by code, not decoded.
    bool zpwCodes = false;
    // 131016: its card barcode is looked up as the card number (the deposit machine's code).
    bool barcodeIsCardNumber = false;
    // 131016 (the deposit partner): a deposit card code of 16 or 20 characters is looked up as
    // the card number, as when it is typed by hand.
    bool depositCardCodes = false;
};

// The general rule merged with every row that applies to the project, organisation and terminal.
InputProjectRule inputProjectRule(std::string_view projectCode, int organisation = 0, int terminalNumber = 0);

// The project codes this table names (for the project index).
std::vector<std::string_view> inputProjectRuleCodes();

} // namespace devices::input
