#pragma once

#include <QStringList>

#include <string>

namespace terminal {

// The customer panel's holder fields (objectNames) that editing opens. The statistics (reward
// percentage, parent account, total spent, transactions), the birthday display and the card number
// and balance stay read-only: the card number comes from the lookup, and a balance typed here would
// never reach the service.
QStringList customerDataFields();

struct EditableContext {
    bool on = false;
    std::string projectCode;
    bool hasCustomer = false;
    int language = 1;
    bool birthDateEmpty = true;
    bool mobileEmpty = true;
};

// SetCustomerPanelEditable as data: which fields are white and editable, which stay grey.
struct PanelEditState {
    QStringList editable;      // objectNames of editable fields; every other field is read-only grey
    bool blueText = false;     // the editable fields show blue text (900405 with a holder)
    bool postcodeButton = false;
    bool mailingEditable = false;
    bool keyboardButton = false; // enabled with a navy border
    bool listButtonsAlways = false; // list and date buttons always shown (else hidden when empty)
    QString focus;             // objectName of the field that takes the focus, or empty
};

PanelEditState SetCustomerPanelEditable(const EditableContext &context);

} // namespace terminal
