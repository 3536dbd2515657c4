#pragma once

#include "AmountEntry.h"

#include <QString>

#include <optional>

namespace transactions {

struct ProjectDeviations;

// The count and currency modes in force for a card: the settings' values, except that gift,
// discount and company cards (types 2, 3 and 5) always take money in cents.
struct CardEntryModes {
    bool pointsInput = true;
    bool currencyDisplay = false;
};
CardEntryModes entryModesForCard(bool settingsPointsInput, bool settingsCurrencyDisplay, int cardType);

// Cards up to the linked-card offset of the linked-card project take whole numbers.
bool takesWholeNumbers(const ProjectDeviations &deviations, long long cardNumber);

// Adds follow the count mode; subtracts take whole numbers unless the project shows currency.
EntryMode entryModeFor(bool add, const CardEntryModes &modes, bool wholeNumberCard);

// Adding is refused on the project with a balance limit while the balance reaches it.
bool addRefusedForBalance(const ProjectDeviations &deviations, long long balance);

// The card upgrade: the keypad's text without ',', as a number; a value above 0 is booked.
std::optional<int> upgradeAmount(const QString &keypadText);

} // namespace transactions
