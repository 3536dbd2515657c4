#pragma once

#include <CustomerService.h>
#include <SearchFilter.h>

#include <frame/TfrmBasic.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace customers {

// The on-screen keyboard of the search forms: made by the main window, shown at first as the
// station last chose, and the choice handed back when the form closes.
struct SearchKeyboard {
    std::function<QWidget *(QWidget *parent)> make;
    bool shown = false;
    std::function<void(bool)> remember;
};

// What both search forms share: the criteria editors (objectNames as on the customer panel), the
// info label "lblInfo", "btnOk" (search), "btnCancel", the keyboard button "btnKeyBoard", and the
// search request. The result is a card number; exec() gives Ok when one was chosen.
class SearchCustomerForm : public framework::TfrmBasic {
    Q_OBJECT
public:
    SearchCustomerForm(const CustomerService &service, std::string projectCode, int language, bool extended,
                       QWidget *parent = nullptr);

    int result() const { return m_result; }
    // The keyboard panel below the editors; btnKeyBoard shows and hides it.
    void setKeyboard(const SearchKeyboard &keyboard);
    bool keyboardShown() const;
    // The editors' values as typed.
    SearchEntry entry() const;
    // Shown centred on the screen, its top never above y = 35.
    void setVisible(bool visible) override;

protected:
    // btnOkClick: criteria, refusals, the request; the reply goes to readReply().
    virtual void btnOkClick();
    virtual void readReply(const std::string &reply) = 0;
    // The refusal texts of the form (extended: fixed Dutch; plain: language lines 52 and 53).
    virtual QString noCriteriaText() const = 0;
    virtual QString tooVagueText() const = 0;
    // Enter in an editor: the button that acts now.
    virtual void enterPressed();

    // The criteria of the editors, or nothing after showing why they may not be sent.
    std::optional<std::vector<SearchCriterion>> criteriaToSend();
    void setInfo(const QString &text, const QColor &colour);
    void enableSearch();
    void sendSearch(const QString &filterBody);
    QLineEdit *edit(const char *name) const;
    QGridLayout *grid() const { return m_grid; }
    void addEditorRow(const QString &label, QWidget *first, QWidget *second = nullptr);

    const CustomerService &m_service;
    std::string m_projectCode;
    int m_language = 1;
    bool m_extended = false;
    int m_result = 0;
    QLabel *m_lblInfo = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnKeyBoard = nullptr;
    QComboBox *m_cmbGender = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;

private:
    void buildEditors();
    void toggleKeyboard();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QGridLayout *m_grid = nullptr;
    QWidget *m_keyboard = nullptr;
    std::function<void(bool)> m_rememberKeyboard;
};

// The Cancel caption by language: "Annuleren", "Cancel", "Otkaži", "Preklici", "Abbruch",
// "Cancella" (English for the others).
QString searchCancelCaption(int language);

} // namespace customers
