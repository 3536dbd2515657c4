#pragma once

#include "SearchCustomerForm.h"

#include <CustomerReplies.h>

#include <vector>

class QTableWidget;

namespace customers {

// The extended customer search (SearchCustomerExt9) with its result grid "grdResult", and in
// link mode the card linking (LinkCustomer6, then ConfirmLink2 by "btnLink"). Titles and texts
// are Dutch whatever the language.
class TfrmSearchCustomerExt : public SearchCustomerForm {
    Q_OBJECT
public:
    TfrmSearchCustomerExt(const CustomerService &service, std::string projectCode, int language,
                          QWidget *parent = nullptr);

    // Link mode for the card on screen: the card number box shows it, read-only.
    void setLinkMode(int cardNumber);
    bool linkMode() const { return m_linkMode; }
    // Opened on its own, beside the main window: it shows what it finds and chooses nothing
    // ("btnLink" does nothing; a single card found shows as one row).
    void setResultsOnly() { m_resultsOnly = true; }
    bool confirmState() const { return m_confirm; }

protected:
    void btnOkClick() override;
    void readReply(const std::string &reply) override;
    QString noCriteriaText() const override;
    QString tooVagueText() const override;
    void enterPressed() override;

private:
    void btnLinkClick();
    void readLinkReply(const std::string &reply);
    void confirmLink();
    void showRecordCount(int count);
    void rowFocused(int row);
    void showRows(const std::vector<ResultRow> &rows);

    QTableWidget *m_grdResult = nullptr;
    QPushButton *m_btnLink = nullptr;
    QLineEdit *m_edtId = nullptr;
    int m_linkCard = 0;
    bool m_linkMode = false;
    bool m_confirm = false;
    bool m_resultsOnly = false;
};

} // namespace customers
