#pragma once

#include "SearchCustomerForm.h"

namespace customers {

// The plain customer search (SearchCustomer6): captions from the language table, a reference
// box "edtReference", one card as its result.
class TfrmSearchCustomer : public SearchCustomerForm {
    Q_OBJECT
public:
    TfrmSearchCustomer(const CustomerService &service, std::string projectCode, int language, QWidget *parent = nullptr);

protected:
    void readReply(const std::string &reply) override;
    QString noCriteriaText() const override;
    QString tooVagueText() const override;
};

} // namespace customers
