/*
 * Asks for a card number in a modal dialog shown veiled over a widget. Cancelling or entering only
 * blanks gives nothing.
 */
#include "CardNumberSearch.h"

#include <Translations.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TfrmNewItem.h>
#include <frame/ModalResult.h>

#include <QLineEdit>

namespace terminal {
namespace {

constexpr int kSearchCaptionLine = 47; // "Zoeken klant"

} // namespace

CardNumberSearch::CardNumberSearch(QWidget *veilOver) : m_veilOver(veilOver) {}

std::optional<QString> CardNumberSearch::chooseCardNumber(const CustomerSearchRequest &request)
{
    // The dialog is parented to the veiled widget's window, or has no parent when there is no
    // widget.
    framework::TfrmNewItem dialog(m_veilOver ? m_veilOver->window() : nullptr);
    dialog.setObjectName(QStringLiteral("frmCustomerSearch"));
    dialog.setCaption(TranslationLine(kSearchCaptionLine));
    dialog.setLabel(request.language == 0 ? QStringLiteral("Pasnummer") : QStringLiteral("Card number"));
    // The mask allows digits only, one or more.
    dialog.setMask(QStringLiteral("\\d+"));
    if (framework::ShowVeiled(&dialog, m_veilOver) != framework::mrOk)
        return std::nullopt;
    const QString number = dialog.text().trimmed();
    // A blank entry is treated the same as cancelling.
    if (number.isEmpty())
        return std::nullopt;
    return number;
}

} // namespace terminal
