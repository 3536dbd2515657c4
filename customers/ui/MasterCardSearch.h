#pragma once

#include <CustomerSearch.h>
#include <CustomerService.h>

#include <QPointer>
#include <QWidget>

namespace customers {

// The customer search a master card opens: the extended form (Dutch) or the plain one, over a
// veil; the chosen customer's card number, nothing when cancelled.
class MasterCardSearch : public terminal::CustomerSearch {
public:
    MasterCardSearch(CustomerService service, QWidget *veilOver = nullptr)
        : m_service(std::move(service)), m_veilOver(veilOver)
    {
    }

    std::optional<QString> chooseCardNumber(const terminal::CustomerSearchRequest &request) override;

private:
    CustomerService m_service;
    QPointer<QWidget> m_veilOver;
};

} // namespace customers
