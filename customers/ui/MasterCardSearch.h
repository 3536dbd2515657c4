#pragma once

#include <CustomerSearch.h>
#include <CustomerService.h>
#include <SearchCustomerForm.h>

#include <QPointer>
#include <QWidget>

namespace customers {

// The customer search a master card opens: the extended form (Dutch) or the plain one, over a
// veil; the chosen customer's card number, nothing when cancelled.
class MasterCardSearch : public terminal::CustomerSearch {
public:
    // keyboard: the keyboard as it stands when a search opens.
    MasterCardSearch(CustomerService service, QWidget *veilOver = nullptr,
                     std::function<SearchKeyboard()> keyboard = {})
        : m_service(std::move(service)), m_veilOver(veilOver), m_keyboard(std::move(keyboard))
    {
    }

    std::optional<QString> chooseCardNumber(const terminal::CustomerSearchRequest &request) override;

private:
    CustomerService m_service;
    QPointer<QWidget> m_veilOver;
    std::function<SearchKeyboard()> m_keyboard;
};

} // namespace customers
