#pragma once

#include <CustomerForm.h>
#include <CustomerService.h>

#include <QLabel>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

namespace terminal {
class CardLookupFlow;
class CardLookupHost;
class CustomerPanel;
struct LookupDecision;
} // namespace terminal

namespace customers {

// What the editor asks of the main window besides the lookup's host.
struct EditorHooks {
    // The changed flag after SetDataChanged (the window's screen state follows it).
    std::function<void(bool)> dataChanged;
    // The on-screen keyboard, when the station chose it.
    std::function<void()> showKeyboard;
    // The panel went into edit mode (true) or out of it (false).
    std::function<void(bool)> editModeChanged;
    // After the first save of a new customer (the welcome mail). The card is looked up again
    // whatever it did: the customer is stored.
    std::function<void(const CustomerForm &)> newCustomerSaved;
};

// The edit side of the customer panel: view and edit mode, change tracking, the checks before a
// save, the save to Customer1 and its reply, cancel, the postcode lookup and the birth date's
// check when it is left. Works on the panel by its controls' names; the card record and the
// redisplay come from the card lookup.
class CustomerEditor : public QObject {
    Q_OBJECT
public:
    CustomerEditor(terminal::CustomerPanel &panel, terminal::CardLookupHost &host, terminal::CardLookupFlow &flow,
                   CustomerService service, EditorHooks hooks = {});

    void SetEditMode(bool on);
    void SetDataChanged(bool changed);
    bool editMode() const { return m_editMode; }
    bool dataChanged() const { return m_changed; }

    // A lookup has filled the panel: a card without customer opens in edit mode (save shown).
    void afterLookup(const terminal::LookupDecision &decision);

    void btnEditClick();
    void btnSaveClick();
    void btnCancelDataClick();
    void btnPCClick();
    void ShowFieldWarning(const QString &field, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectChanges();
    void EditChange();
    void edtDateBirthExit();
    void redisplay();
    void showSaveFailure(protocol::ServiceError::Kind kind);
    // A save the service refused or did not answer: back to typing with everything typed kept.
    void resumeEditing();
    // ControlEnter and ControlExit: the field being typed in and its row's label stand out.
    void focusMoved(QWidget *old, QWidget *now);
    void recordEditMode(bool on);

    QPointer<terminal::CustomerPanel> m_panel;
    terminal::CardLookupHost &m_host;
    terminal::CardLookupFlow &m_flow;
    CustomerService m_service;
    EditorHooks m_hooks;
    QPointer<QLabel> m_highlightedLabel;
    QPalette m_labelPalette;
    bool m_editMode = false;
    bool m_changed = false;
};

} // namespace customers
