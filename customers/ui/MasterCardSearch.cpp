/*
 * Builds the extended or plain search form as the request asks and shows it modally over a veil. A
 * positive result comes back as the card number's text, and Cancel or a result of zero or less
 * gives nothing.
 */
#include "MasterCardSearch.h"

#include "TfrmSearchCustomer.h"
#include "TfrmSearchCustomerExt.h"

#include <dialogs/ShowVeiled.h>
#include <frame/ModalResult.h>

#include <memory>

namespace customers {

std::optional<QString> MasterCardSearch::chooseCardNumber(const terminal::CustomerSearchRequest &request)
{
    // QPointer reads as null once the veil widget is destroyed, and then the form gets no parent.
    QWidget *parent = m_veilOver ? m_veilOver->window() : nullptr;
    std::unique_ptr<SearchCustomerForm> form;
    if (request.extended)
        form = std::make_unique<TfrmSearchCustomerExt>(m_service, request.projectCode, request.language, parent);
    else
        form = std::make_unique<TfrmSearchCustomer>(m_service, request.projectCode, request.language, parent);
    if (m_keyboard)
        form->setKeyboard(m_keyboard());
    if (framework::ShowVeiled(form.get(), m_veilOver) != framework::mrOk || form->result() <= 0)
        return std::nullopt;
    return QString::number(form->result());
}

} // namespace customers
