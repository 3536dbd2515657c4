#pragma once

// The special dialogs as the booking's steps: what the transaction panel's hooks run.
#include "SpecialBookingRules.h"

#include <ConfirmAmount.h>

#include <QString>

#include <functional>

class QWidget;

namespace transactions::dialogs {

// ConvertFuelAmount as ConfirmAmount's category step: shows the category dialog over `over`,
// then converts the value with the category chosen last since the program started.
CategoryDialogFn fuelCategoryDialog(FuelStation &station, std::function<QWidget *()> over);

// The bakery bonus: shows the dialog over a dimmed `over` and, confirmed, books with its fields.
void runPelicanBonus(const QString &welcome, const QString &balanceText,
                     const std::function<void(int bonusA, int bonusB)> &book, QWidget *over);

} // namespace transactions::dialogs
