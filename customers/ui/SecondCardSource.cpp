/*
 * Asks for a card number in a modal number-entry dialog shown over a veil. The dialog accepts
 * digits only, and a cancel or blank entry gives nothing.
 */
#include "SecondCardSource.h"

#include <dialogs/ShowVeiled.h>
#include <dialogs/TfrmNewItem.h>
#include <frame/ModalResult.h>

namespace customers {

std::optional<QString> TypedCardNumberSource::cardFor(const QString &caption)
{
    framework::TfrmNewItem dialog(m_veilOver ? m_veilOver->window() : nullptr);
    dialog.setObjectName(QStringLiteral("frmCardNumber"));
    dialog.setCaption(caption);
    dialog.setLabel(caption);
    dialog.setMask(QStringLiteral("\\d+"));
    if (framework::ShowVeiled(&dialog, m_veilOver) != framework::mrOk)
        return std::nullopt;
    // Surrounding spaces are trimmed before the blank check, so an entry of only spaces counts as
    // none.
    const QString text = dialog.text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace customers
