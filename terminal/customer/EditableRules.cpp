/*
 * Decides which customer-panel fields an edit opens. customerDataFields lists the holder fields by
 * objectName, with both the edit and the list name of each extra field. SetCustomerPanelEditable
 * returns an all-off state when editing is off. Otherwise it opens either that full list or, for
 * projects restricted to birth date and mobile when a holder exists, just those two fields, and it
 * adds the reward field where the project allows it.
 */
#include "EditableRules.h"

#include "CustomerProjectRules.h"

namespace terminal {

QStringList customerDataFields()
{
    QStringList fields = {
        QStringLiteral("edtSirName"),   QStringLiteral("edtFirstLetters"), QStringLiteral("edtNameAdd"),
        QStringLiteral("edtFirstName"), QStringLiteral("cmbGender"),       QStringLiteral("edtDateBirth"),
        QStringLiteral("edtStreet"),    QStringLiteral("edtStreetNbr"),    QStringLiteral("edtStreetNbrAdd"),
        QStringLiteral("edtPostcode"),  QStringLiteral("edtCity"),         QStringLiteral("cmbProvince"),
        QStringLiteral("cmbCountry"),   QStringLiteral("edtPhone"),        QStringLiteral("edtMobile"),
        QStringLiteral("edtEmailAddress"),     QStringLiteral("edtReference"),    QStringLiteral("cmbCustCompany"),
        QStringLiteral("memoInfo"),     QStringLiteral("edtReferral"),
    };
    // Each extra field can appear as an edit or a list, so both edtExtraN and cmbExtraN are opened
    // for N from 1 to 8, giving 16 names.
    for (int n = 1; n <= 8; ++n) {
        fields.append(QStringLiteral("edtExtra%1").arg(n));
        fields.append(QStringLiteral("cmbExtra%1").arg(n));
    }
    return fields;
}

PanelEditState SetCustomerPanelEditable(const EditableContext &context)
{
    PanelEditState state;
    // A default PanelEditState has no editable field, no buttons and no focus.
    if (!context.on)
        return state;
    const CustomerProjectRule &rule = customerProjectRule(context.projectCode);
    state.postcodeButton = context.language == 0;
    state.mailingEditable = true;
    state.keyboardButton = true;
    if (rule.birthDateAndMobileOnly && context.hasCustomer) {
        state.editable = {QStringLiteral("edtDateBirth"), QStringLiteral("edtMobile")};
        state.blueText = true;
        // The focus goes to the birth date when it is empty, otherwise to an empty mobile; with
        // both filled, the focus stays empty.
        if (context.birthDateEmpty)
            state.focus = QStringLiteral("edtDateBirth");
        else if (context.mobileEmpty)
            state.focus = QStringLiteral("edtMobile");
    } else {
        state.editable = customerDataFields();
        state.listButtonsAlways = true;
    }
    // The reward field is added in both branches, so the restricted project edit can still include
    // it.
    if (rule.rewardPerUnitEditable)
        state.editable.append(QStringLiteral("edtRewardPerUnit"));
    return state;
}

} // namespace terminal
