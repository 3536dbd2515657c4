#pragma once

#include "CustomerView.h"
#include "EditableRules.h"
#include "ProjectLayout.h"

#include <LookupDecision.h>

#include <QFrame>
#include <QHash>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace terminal {

// The customer panel "pnlCustomer": card data, the holder's name, address and contact data,
// extra fields, vehicle labels and the panel's buttons. Every control carries its screen name as
// objectName (edtSirName, cmbCountry, edtEmailAddress, cmbCustCompany, memoInfo, btnSave, btnPC,
// lblWelcome, lblEvent, ...), so captions, rules and tests find it. Labels sit in rows of a form; hiding a
// row moves the rows below it up. The panel only displays: it never calls a service.
class CustomerPanel : public QFrame {
    Q_OBJECT
public:
    explicit CustomerPanel(QWidget *parent = nullptr);

    // The project's shape: which rows show, extra-field lists, company and country lists.
    void applyLayout(const ProjectLayout &layout);
    // Fills every field from the view model.
    void showView(const CustomerView &view);
    // Read-only or editable fields (SetCustomerPanelEditable).
    void applyEditState(const PanelEditState &state);
    // The buttons a lookup shows.
    void showButtons(const LookupButtons &buttons);
    // The vehicle button beside extra field 1 (AUTOMOTIVE).
    void showVehicleButton(bool shown);
    // Empties every field and hides the buttons; the layout stays.
    void clear();

    // A registration is being typed: the panel shows and its save button is visible and enabled.
    bool registrationBeingTyped() const;
    void focusSurname();
    // ShowFieldWarning: the text under the buttons ("lblWarning"), the field focused and the
    // warning icon ("imgWarn") beside it. The next card or a save clears it.
    void showFieldWarning(QWidget *field, const QString &text);
    void hideFieldWarning();
    // The field of this panel that last had the focus (nullptr after clear() or when none had it).
    QWidget *lastFocusedField() const { return m_lastFocused; }
    // Back to the last focused field, or the surname when there is none.
    void focusLastField();

    // The control of that objectName below this panel (nullptr when there is none).
    QWidget *control(const QString &objectName) const;

Q_SIGNALS:
    void saveClicked();
    void cancelClicked();
    void editClicked();
    void linkClicked();
    void postcodeClicked();
    void automotiveClicked();
    void printCustomerClicked();
    // clear() begins: what the panel shows is no longer typed by the user.
    void clearing();

private:
    QLineEdit *addEdit(const char *name);
    QComboBox *addList(const char *name);
    QLabel *addLabel(const char *name, const QString &text = {});
    int addRow(const char *key, QLabel *label, std::initializer_list<QWidget *> fields);
    void setRowShown(const char *key, bool shown);
    void buildCardRows();
    void buildHolderRows();
    void buildExtraRows();
    void buildButtons();
    void selectText(QComboBox *combo, const QString &text);
    void rememberFocus(QWidget *now);

    QFormLayout *m_form = nullptr;
    QHash<QString, int> m_rows;
    ProjectLayout m_layout;
    PanelEditState m_editState;
    QPointer<QWidget> m_lastFocused;

    QLabel *m_lblWelcome = nullptr;
    QLabel *m_lblBalance = nullptr;
    QLabel *m_lblEvent = nullptr;
    QLabel *m_lblBlocked = nullptr;
    QLineEdit *m_edtPostcode = nullptr;
    QMetaObject::Connection m_postcodeTyping;
    QLineEdit *m_edtSirName = nullptr;
    QComboBox *m_cmbGender = nullptr;
    QComboBox *m_cmbProvince = nullptr;
    QComboBox *m_cmbCountry = nullptr;
    QComboBox *m_cmbCustCompany = nullptr;
    QCheckBox *m_cbMailing = nullptr;
    QPlainTextEdit *m_memoInfo = nullptr;
    QLabel *m_lblMailing = nullptr;
    QLabel *m_imgBirthday = nullptr;
    QLabel *m_lblAge = nullptr;
    QLabel *m_lblWarning = nullptr;
    QLabel *m_imgWarn = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnCancelData = nullptr;
    QPushButton *m_btnEdit = nullptr;
    QPushButton *m_btnLink = nullptr;
    QPushButton *m_btnPC = nullptr;
    QPushButton *m_btnAutomotive = nullptr;
    QPushButton *m_btnPrintCustomer = nullptr;
};

// The provinces of the province list.
QStringList provinceList();

} // namespace terminal
