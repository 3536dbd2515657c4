/*
 * Wraps two special dialogs as booking steps: a fuel category chooser that converts the value
 * afterwards, and the bakery bonus that books its fields once confirmed.
 */
#include "DialogSteps.h"

#include "TfrmPelicanBonus.h"

#include <dialogs/ShowVeiled.h>
#include <frame/ModalResult.h>

namespace transactions::dialogs {

CategoryDialogFn fuelCategoryDialog(FuelStation &station, std::function<QWidget *()> over)
{
    // The station is captured by reference and must outlive the returned function; `over` is
    // called on each use, so the parent is always the current one.
    return [&station, over = std::move(over)](int value) -> std::optional<FuelCategory> {
        QWidget *parent = over ? over() : nullptr;
        TfrmRivermoor dialog(station, parent);
        framework::ShowVeiled(&dialog, parent);
        // The dialog's result is not checked, so after a cancel the value converts with the
        // earlier category, or becomes 0 if none was ever chosen.
        return FuelCategory{station.ConvertFuelAmount(value), station.FuelCategoryNote()};
    };
}

void runPelicanBonus(const QString &welcome, const QString &balanceText,
                     const std::function<void(int bonusA, int bonusB)> &book, QWidget *over)
{
    TfrmPelicanBonus dialog(welcome, balanceText);
    if (framework::ShowVeiled(&dialog, over) != framework::mrOk)
        return;
    const PelicanFields fields = dialog.fields();
    book(fields.bonusA, fields.bonusB);
}

} // namespace transactions::dialogs
