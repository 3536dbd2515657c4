#pragma once

#include "CustomerSearch.h"

#include <QPointer>
#include <QWidget>

namespace terminal {

// The simplest customer search: the user types the card number of the customer the master card
// works for. It stands until the search screens with their service replace it behind the same
// interface.
class CardNumberSearch : public CustomerSearch {
public:
    // veilOver: the control the veil covers while the dialog is open (the main window when null).
    explicit CardNumberSearch(QWidget *veilOver = nullptr);

    std::optional<QString> chooseCardNumber(const CustomerSearchRequest &request) override;

private:
    QPointer<QWidget> m_veilOver;
};

} // namespace terminal
