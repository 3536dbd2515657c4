/*
 * Derives a card's entry rules: which count and currency modes apply to its type, whether its
 * number forces whole numbers, the resulting EntryMode for an add or a subtract, whether adding is
 * refused at the current balance, and the upgrade amount from the keypad text.
 */
#include "EntryRules.h"

#include <ProjectDeviations.h>

namespace transactions {

CardEntryModes entryModesForCard(bool settingsPointsInput, bool settingsCurrencyDisplay, int cardType)
{
    if (cardType == 2 || cardType == 3 || cardType == 5)
        return {false, true};
    return {settingsPointsInput, settingsCurrencyDisplay};
}

bool takesWholeNumbers(const ProjectDeviations &deviations, long long cardNumber)
{
    return deviations.smallCardsWholeNumbers && cardNumber <= kLinkedCardOffset;
}

EntryMode entryModeFor(bool add, const CardEntryModes &modes, bool wholeNumberCard)
{
    // An add with pointsInput false gives Cents. A subtract without currencyDisplay gives
    // WholeNumber. A whole-number card always gives WholeNumber.
    const bool whole = wholeNumberCard || (add ? modes.pointsInput : !modes.currencyDisplay);
    return whole ? EntryMode::WholeNumber : EntryMode::Cents;
}

bool addRefusedForBalance(const ProjectDeviations &deviations, long long balance)
{
    // With no limit set, adding is never refused. A balance equal to the limit is already refused.
    return deviations.addRefusedFromBalance && balance >= *deviations.addRefusedFromBalance;
}

std::optional<int> upgradeAmount(const QString &keypadText)
{
    const int value = AmountEntry::valueOf(keypadText);
    // "0,00" or unreadable text gives 0, so no upgrade is booked.
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace transactions
