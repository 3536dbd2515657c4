#pragma once

#include <string_view>
#include <vector>

namespace terminal {

// The project exceptions of reading card data and of the card lookup, in one table. A project
// without a row follows the general rules (all members at their defaults).
struct CardProjectRule {
    std::string_view project;
    // 021119, 021120: card data is ignored while a new customer is being typed; visits this year.
    bool ignoreWhileRegistering = false;
    bool readsYearVisits = false;
    // 300043, 900404: card data goes to the lookup exactly as read (the token trims it).
    bool rawCardData = false;
    // 130131: a 14-character code is a scrambled barcode whatever BARCODETYPE says.
    bool decodesFourteenCharacters = false;
    // 090915, 100611 (as the lookup's project): looked up under this project instead.
    std::string_view lookUpAs{};
    // 080202: cards of every project are looked up.
    bool acceptsEveryProject = false;
    // 131016: the deposit-machine balance is synchronised before the lookup.
    bool syncsDepositCard = false;
    // 140107: the button that prints the customer data shows.
    bool printsCustomerData = false;
    // 130128: the holder must belong to the terminal's organisation; products are scanned instead
    // of amounts typed.
    bool holderOfOwnOrganisationOnly = false;
    bool productScanReplacesForm = false;
    // 300002: company cards (type 5) are special cards with their own panel.
    bool specialCardPanel = false;
    // 900406: the transaction form opens in subtract mode; adding is disabled below this number.
    bool startsInSubtractMode = false;
    int addDisabledBelowCardNumber = 0;
    // 120809: gift cards are topped up only at organisation 4.
    int topUpOnlyAtOrganisation = 0;
    // 300019: no conversion button on gift cards.
    bool noGiftCardConversion = false;
    // 900405: the partner programme's check runs after each card.
    bool partnerCheck = false;
    // 120212: the balance is the service's even when the card balance lives on the chip.
    bool balanceNotFromChip = false;
};

// The row of a project; the general rules when it has none.
const CardProjectRule &cardProjectRule(std::string_view projectCode);

// The project codes this table names, including the projects others are looked up under (for the
// project index).
std::vector<std::string_view> cardProjectRuleCodes();

} // namespace terminal
