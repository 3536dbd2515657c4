/*
 * Copies the customer panel's controls, found by objectName, into a CustomerForm, and writes a
 * postcode address back into them. Each lookup goes through panel.control() and qobject_cast, so a
 * missing control, or one of another type, leaves its field empty or at its default instead of
 * failing. The terminal settings supply the extra fields' types and the list of required fields to
 * collect.
 */
#include "PanelForm.h"

#include <CustomerPanel.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace customers {
namespace {

QString editText(const terminal::CustomerPanel &panel, const char *name)
{
    // A name with no line edit gives an empty string, because qobject_cast of null is null.
    const auto *edit = qobject_cast<const QLineEdit *>(panel.control(QString::fromLatin1(name)));
    return edit ? edit->text() : QString();
}

const QComboBox *list(const terminal::CustomerPanel &panel, const QString &name)
{
    return qobject_cast<const QComboBox *>(panel.control(name));
}

// A list's text; a stored text that is no entry of the list shows as the placeholder and is kept.
QString listText(const QComboBox *combo)
{
    if (!combo)
        return QString();
    // currentIndex is -1 when no entry is selected. The placeholder then holds a stored value that
    // matched no entry, and that value is returned so it survives the next save.
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

// Reads a line edit, a list or a multi-line memo. Null or any other type gives an empty string.
QString anyText(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return listText(combo);
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    return QString();
}

} // namespace

CustomerForm readCustomerForm(const terminal::CustomerPanel &panel, const terminal::TerminalSettings &settings)
{
    CustomerForm form;
    form.id = editText(panel, "edtId");
    form.cardNbr = editText(panel, "edtCardNbr");
    form.sirName = editText(panel, "edtSirName");
    form.firstLetters = editText(panel, "edtFirstLetters");
    form.nameAdd = editText(panel, "edtNameAdd");
    form.firstName = editText(panel, "edtFirstName");
    // If the panel has no gender list, genderIndex keeps the CustomerForm default, and so does
    // companyIndex below.
    if (const QComboBox *gender = list(panel, QStringLiteral("cmbGender")))
        form.genderIndex = gender->currentIndex();
    form.dateBirth = editText(panel, "edtDateBirth");
    form.street = editText(panel, "edtStreet");
    form.streetNbr = editText(panel, "edtStreetNbr");
    form.streetNbrAdd = editText(panel, "edtStreetNbrAdd");
    form.postcode = editText(panel, "edtPostcode");
    form.city = editText(panel, "edtCity");
    form.province = listText(list(panel, QStringLiteral("cmbProvince")));
    form.country = listText(list(panel, QStringLiteral("cmbCountry")));
    form.phone = editText(panel, "edtPhone");
    form.mobile = editText(panel, "edtMobile");
    form.email = editText(panel, "edtEmailAddress");
    form.reference = editText(panel, "edtReference");
    if (const QComboBox *company = list(panel, QStringLiteral("cmbCustCompany")))
        form.companyIndex = company->currentIndex();
    if (const auto *mailing = qobject_cast<const QCheckBox *>(panel.control(QStringLiteral("cbMailing"))))
        form.mailing = mailing->isChecked();
    form.referral = editText(panel, "edtReferral");
    form.rewardPerUnit = editText(panel, "edtRewardPerUnit");
    form.notes = anyText(panel.control(QStringLiteral("memoInfo")));
    // Object names count from 1 and the arrays from 0, so n = 1 reads edtExtra1 and cmbExtra1 into
    // extras[0], with its type from extraFields[0].
    for (int n = 1; n <= kExtraFields; ++n) {
        ExtraEntry &extra = form.extras[static_cast<std::size_t>(n - 1)];
        const QWidget *edit = panel.control(QStringLiteral("edtExtra%1").arg(n));
        const QComboBox *pick = list(panel, QStringLiteral("cmbExtra%1").arg(n));
        extra.text = anyText(edit);
        extra.listText = listText(pick);
        // Visibility is judged relative to the panel, so a control shown inside a hidden panel
        // still counts as shown.
        extra.editShown = edit && edit->isVisibleTo(&panel);
        extra.listShown = pick && pick->isVisibleTo(&panel);
        extra.type = settings.extraFields[static_cast<std::size_t>(n - 1)].shownType;
    }
    for (const terminal::RequiredField &required : settings.RequiredFields) {
        const QWidget *control = panel.control(required.name);
        if (!control)
            continue; // a name of no control of this screen is ignored
        // Each required field keeps its name, whether it is shown and its current text, for the
        // checks to judge.
        form.required.push_back({required.name, control->isVisibleTo(&panel), anyText(control)});
    }
    return form;
}

void fillAddress(terminal::CustomerPanel &panel, const PostcodeAddress &address)
{
    if (auto *street = qobject_cast<QLineEdit *>(panel.control(QStringLiteral("edtStreet"))))
        street->setText(address.street);
    if (auto *city = qobject_cast<QLineEdit *>(panel.control(QStringLiteral("edtCity"))))
        city->setText(address.city);
    if (auto *province = qobject_cast<QComboBox *>(panel.control(QStringLiteral("cmbProvince")))) {
        // findText gives -1 when no item has that exact text, and that clears the selection.
        province->setCurrentIndex(province->findText(address.province, Qt::MatchExactly));
        // The placeholder is cleared so listText stops reporting an older stored province that
        // matched no entry.
        province->setPlaceholderText(QString());
    }
    if (auto *country = qobject_cast<QComboBox *>(panel.control(QStringLiteral("cmbCountry")))) {
        // The country list is set to this fixed entry whatever the address holds.
        country->setCurrentIndex(country->findText(QStringLiteral("Nederland"), Qt::MatchExactly));
        country->setPlaceholderText(QString());
    }
}

} // namespace customers
