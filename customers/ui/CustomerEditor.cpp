/*
 * Drives the edit side of a customer panel by finding its controls by object name. The constructor
 * connects the panel's button signals, the change signal of every editor and the application-wide
 * focus signal to this object. Edit mode is held in m_editMode and reported through
 * recordEditMode. SetEditMode also asks the panel to apply the matching editable state and clears
 * the changed flag, and btnSave's enabled state follows that flag. A save validates the form,
 * builds the wire lines, leaves edit mode and calls the service; on failure it returns to editing,
 * and on success it clears the referrer and looks the card up again.
 */
#include "CustomerEditor.h"

#include "PanelForm.h"

#include <CustomerRules.h>
#include <CustomerSaveRequest.h>
#include <CustomerValidation.h>

#include <CardLookupFlow.h>
#include <CodePage.h>
#include <CustomerPanel.h>
#include <EditableRules.h>
#include <Stamps.h>
#include <Translations.h>
#include <sounds/Sounds.h>

#include <PanelStyle.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace customers {
namespace {

constexpr int kEditHintLine = 41; // "Bewerken" / "Modify"
constexpr int kNoAuthor = 1;      // AuthorType above this shows the edit button
// Background of the focused typing field in edit mode; focusMoved puts the panel style's editable
// colour back when the field loses focus.
const QColor kEnteredField(0xFE, 0xFF, 0xE1);
// Text colour of the focused field's row label, set over a copy of the label's own palette.
const QColor kEnteredLabel(0x00, 0x00, 0x80);

// The background of a typing field; lists and check boxes keep theirs.
void setTypingBackground(QWidget *field, const QColor &colour)
{
    // Only line edits and plain text edits are recoloured, so a combo box or check box that gets
    // focus keeps its palette.
    if (!qobject_cast<QLineEdit *>(field) && !qobject_cast<QPlainTextEdit *>(field))
        return;
    QPalette palette = field->palette();
    // Both the active and inactive groups are set so the colour stays when the window loses focus;
    // the disabled group is left untouched.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, colour);
    field->setPalette(palette);
}

// Looks a control up on the panel by object name and casts it to T; the result is null for a null
// panel or whenever qobject_cast fails.
template <typename T = QWidget>
T *named(const terminal::CustomerPanel *panel, const char *name)
{
    return panel ? qobject_cast<T *>(panel->control(QString::fromLatin1(name))) : nullptr;
}

// A missing field counts as empty, as does one holding only whitespace, so "  " is empty.
bool isEmpty(const terminal::CustomerPanel *panel, const char *name)
{
    const auto *edit = named<QLineEdit>(panel, name);
    return !edit || edit->text().trimmed().isEmpty();
}

} // namespace

// Parented to the panel, so the editor is destroyed with it; m_panel is a QPointer, and the
// methods that check it return early once the panel is gone.
CustomerEditor::CustomerEditor(terminal::CustomerPanel &panel, terminal::CardLookupHost &host,
                               terminal::CardLookupFlow &flow, CustomerService service, EditorHooks hooks)
    : QObject(&panel), m_panel(&panel), m_host(host), m_flow(flow), m_service(std::move(service)), m_hooks(std::move(hooks))
{
    connect(&panel, &terminal::CustomerPanel::saveClicked, this, &CustomerEditor::btnSaveClick);
    connect(&panel, &terminal::CustomerPanel::cancelClicked, this, &CustomerEditor::btnCancelDataClick);
    connect(&panel, &terminal::CustomerPanel::editClicked, this, &CustomerEditor::btnEditClick);
    connect(&panel, &terminal::CustomerPanel::postcodeClicked, this, &CustomerEditor::btnPCClick);
    // The screen's reset empties the panel: that is no change of the user's, and edit mode ends.
    connect(&panel, &terminal::CustomerPanel::clearing, this, [this] {
        recordEditMode(false);
        m_changed = false;
    });
    // Only the birth date field is filtered, so that its focus-out runs edtDateBirthExit; without
    // such a control no date check happens.
    if (QWidget *birth = panel.control(QStringLiteral("edtDateBirth")))
        birth->installEventFilter(this);
    // Connects to the children that exist now; editors added to the panel later would not mark it
    // changed.
    connectChanges();
    // Focus changes anywhere in the application arrive here; focusMoved ignores widgets outside
    // the panel.
    connect(qApp, &QApplication::focusChanged, this, &CustomerEditor::focusMoved);
}

void CustomerEditor::focusMoved(QWidget *old, QWidget *now)
{
    if (!m_panel)
        return;
    // The field being left gets the plain editable background back in either mode, so a field
    // coloured in edit mode does not keep kEnteredField once it has been left.
    if (old && m_panel->isAncestorOf(old) && terminal::panelstyle::isFieldEditable(old))
        setTypingBackground(old, terminal::panelstyle::kEditable);
    // When focus moves to a widget outside the panel, the current label highlight stays; only a
    // move within the panel resets it.
    if (!now || !m_panel->isAncestorOf(now))
        return;
    // The previous label gets back the palette saved when it was highlighted, before any new
    // highlight is made.
    if (m_highlightedLabel)
        m_highlightedLabel->setPalette(m_labelPalette);
    m_highlightedLabel = nullptr;
    // In view mode, or on a field that is not editable, nothing is highlighted.
    if (!m_editMode || !terminal::panelstyle::isFieldEditable(now))
        return;
    setTypingBackground(now, kEnteredField);
    // The row's label: the form puts each row's fields in one container widget.
    auto *form = m_panel->findChild<QFormLayout *>();
    // The row container, the field's parent, is what the form knows; if it is not a field of the
    // form, labelForField gives null and no label is highlighted.
    auto *label = form ? qobject_cast<QLabel *>(form->labelForField(now->parentWidget())) : nullptr;
    if (!label)
        return;
    m_highlightedLabel = label;
    // The untouched palette is saved so the next focus change can restore the label exactly.
    m_labelPalette = label->palette();
    QPalette palette = m_labelPalette;
    palette.setColor(QPalette::WindowText, kEnteredLabel);
    label->setPalette(palette);
}

void CustomerEditor::connectChanges()
{
    // Every editor of the panel marks it changed, the city and the pick lists of extras 3 to 8
    // too: a change there alone is a change worth saving.
    for (QLineEdit *edit : m_panel->findChildren<QLineEdit *>())
        if (edit->objectName() != QLatin1String("edtBirthDay"))
            connect(edit, &QLineEdit::textChanged, this, &CustomerEditor::EditChange);
    // currentIndexChanged also fires when code sets the index; EditChange counts such changes only
    // in edit mode.
    for (QComboBox *combo : m_panel->findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentIndexChanged, this, &CustomerEditor::EditChange);
    for (QPlainTextEdit *memo : m_panel->findChildren<QPlainTextEdit *>())
        connect(memo, &QPlainTextEdit::textChanged, this, &CustomerEditor::EditChange);
    for (QCheckBox *box : m_panel->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &CustomerEditor::EditChange);
}

void CustomerEditor::EditChange()
{
    // Changes in view mode, such as a lookup filling the fields, never set the flag; only changes
    // while m_editMode is true do.
    if (m_editMode)
        SetDataChanged(true);
}

bool CustomerEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on, so the field still handles its own focus-out.
    if (event->type() == QEvent::FocusOut && m_panel && watched == m_panel->control(QStringLiteral("edtDateBirth")))
        edtDateBirthExit();
    return QObject::eventFilter(watched, event);
}

void CustomerEditor::edtDateBirthExit()
{
    auto *birth = named<QLineEdit>(m_panel, "edtDateBirth");
    // A read-only birth date, as in view mode, is not rewritten.
    if (!birth || birth->isReadOnly())
        return;
    // The text is written back only when checkedBirthDate changed it, so an unchanged date emits
    // no textChanged and does not mark the panel changed.
    const QString kept = checkedBirthDate(birth->text());
    if (kept != birth->text())
        birth->setText(kept);
}

void CustomerEditor::recordEditMode(bool on)
{
    m_editMode = on;
    if (m_hooks.editModeChanged)
        m_hooks.editModeChanged(on);
}

void CustomerEditor::SetEditMode(bool on)
{
    recordEditMode(on);
    const terminal::TerminalSettings &s = m_host.settings();
    // The editable state depends on the mode, the project, whether the card has a customer, the
    // language and whether birth date and mobile are empty at this moment.
    if (m_panel)
        m_panel->applyEditState(terminal::SetCustomerPanelEditable(
            {on, s.ProjectCode, !m_flow.card().HasNoCustomer, s.LanguageId, isEmpty(m_panel, "edtDateBirth"),
             isEmpty(m_panel, "edtMobile")}));
    // Entering or leaving edit mode always starts with nothing changed and Save disabled;
    // resumeEditing sets the flag again afterwards to keep Save on.
    SetDataChanged(false);
    // The fields have their plain colours again; the focused one stands out anew.
    focusMoved(nullptr, QApplication::focusWidget());
}

void CustomerEditor::SetDataChanged(bool changed)
{
    m_changed = changed;
    // Save is enabled exactly while there are unsaved changes.
    if (auto *save = named<QPushButton>(m_panel, "btnSave"))
        save->setEnabled(changed);
    if (m_hooks.dataChanged)
        m_hooks.dataChanged(changed);
}

void CustomerEditor::afterLookup(const terminal::LookupDecision &decision)
{
    // The lookup has set the fields' state itself; the editor only takes over the mode.
    recordEditMode(decision.customerPanelEditable && decision.buttons.save);
    // The lookup's own filling of the fields counts as no change.
    SetDataChanged(false);
    focusMoved(nullptr, QApplication::focusWidget());
}

void CustomerEditor::btnEditClick()
{
    auto *save = named<QPushButton>(m_panel, "btnSave");
    if (!m_panel || !save)
        return;
    const terminal::TerminalSettings &s = m_host.settings();
    // Acts only while Save is hidden or disabled; a click during unsaved edits, when Save is shown
    // and enabled, does nothing.
    if (save->isHidden() || !save->isEnabled()) {
        SetEditMode(true);
        named(m_panel, "btnEdit")->hide();
        save->show();
        named(m_panel, "btnCancelData")->show();
        // The project rule that makes the notes read-only on edit also makes the surname the first
        // field to get focus.
        const bool surnameFirst = customerRecordsRule(s.ProjectCode).notesReadOnlyOnEdit;
        auto *notes = named<QPlainTextEdit>(m_panel, "memoInfo");
        if (surnameFirst && notes)
            notes->setReadOnly(true);
        // The postcode lookup button is offered only for LanguageId 0.
        named(m_panel, "btnPC")->setVisible(s.LanguageId == 0);
        // Focus order: the last focused field, else the surname, else the notes with all their
        // text selected.
        if (m_panel->lastFocusedField()) {
            m_panel->focusLastField();
        } else if (surnameFirst) {
            m_panel->focusSurname();
        } else if (notes) {
            notes->setFocus();
            notes->selectAll();
            // After selectAll, moving to the end with KeepAnchor keeps the whole text selected and
            // puts the cursor at its end.
            notes->moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        QString hint = terminal::TranslationLine(kEditHintLine);
        // Every "..." is removed from the translated line before it is shown in the status line.
        hint.remove(QStringLiteral("..."));
        m_host.showStatus(hint, terminal::StatusColour::Navy, false);
        if (m_hooks.showKeyboard)
            m_hooks.showKeyboard();
    }
}

void CustomerEditor::ShowFieldWarning(const QString &field, const QString &text)
{
    if (m_panel)
        m_panel->showFieldWarning(m_panel->control(field), text);
}

void CustomerEditor::btnSaveClick()
{
    if (!m_panel)
        return;
    // A warning from an earlier attempt is cleared before the checks run again.
    m_panel->hideFieldWarning();
    const terminal::TerminalSettings &s = m_host.settings();
    terminal::CardRecord &card = m_flow.card();
    const bool newCustomer = card.HasNoCustomer;
    const CustomerForm form = readCustomerForm(*m_panel, s);
    // A save stopped by a check keeps the referrer for the next attempt.
    std::optional<FieldWarning> warning = ValidateCustomerData(form, {s.ProjectCode, s.LanguageId});
    if (!warning)
        warning = checkFieldsForWire(form, s.LanguageId);
    if (warning) {
        ShowFieldWarning(warning->field, warning->text);
        return;
    }
    // The referrer is dropped only once the service stored the customer: a retry after a refusal
    // or a lost reply sends it again.
    const int referrer = referrerForSave(newCustomer, card.ReferrerCardNumber);

    auto *save = named<QPushButton>(m_panel, "btnSave");
    // Save is disabled before the service call so the same data cannot be sent twice by a second
    // click.
    save->setEnabled(false);
    const std::vector<std::string> lines = customerSaveLines(
        form, {newCustomer, s.LanguageId, s.ProjectCode, s.OrganizationId, s.AUTOMOTIVE, referrer}, m_service.scrambler());
    // Edit mode ends before the call; on failure resumeEditing brings it back with the typed text
    // still in the fields.
    SetEditMode(false);
    if (s.AuthorType > kNoAuthor)
        named(m_panel, "btnEdit")->show();

    const CallResult result = m_service.save(s.ProjectCode, lines);
    // Without a body the call failed, and the failure kind chooses the message.
    if (!result.body) {
        resumeEditing();
        showSaveFailure(*result.failure);
        return;
    }
    const SaveReply reply = readSaveReply(*result.body);
    if (reply.refused) {
        resumeEditing();
        m_host.showStatus(saveRefusalText(reply.errorCode, s.LanguageId), terminal::StatusColour::Red, true);
        framework::sounds::play(QStringLiteral("dialog"));
        return;
    }
    // Cleared only here, after the service accepted the save; every failure path above returns
    // before this line.
    m_flow.card().ReferrerCardNumber = 0;
    // The hook runs only when the card had no customer before this save.
    if (newCustomer && m_hooks.newCustomerSaved)
        m_hooks.newCustomerSaved(form);
    // The card is looked up again so that the panel shows what the service stored.
    redisplay();
}

void CustomerEditor::resumeEditing()
{
    if (!m_panel)
        return;
    // Edit mode keeps the fields' text; Save stays on so that the same data can be sent again,
    // also where the station may only enter new customers and no Edit button would be offered.
    SetEditMode(true);
    named(m_panel, "btnEdit")->hide();
    named(m_panel, "btnSave")->show();
    named(m_panel, "btnCancelData")->show();
    // SetEditMode cleared the flag; setting it again turns Save back on for the data that was
    // kept.
    SetDataChanged(true);
}

void CustomerEditor::showSaveFailure(protocol::ServiceError::Kind kind)
{
    // The data stays on screen in view mode; whether a save without a reply was stored cannot be
    // known, and the user is told so rather than left to believe either.
    const int language = m_host.settings().LanguageId;
    // Only NoReply counts as an unknown outcome; any other failure kind is reported as not saved.
    const bool unknown = kind == protocol::ServiceError::Kind::NoReply;
    QString text;
    // LanguageId 0 gets the Dutch text and every other value the English one.
    if (language == 0)
        text = unknown ? QStringLiteral("Geen antwoord van de server: onbekend of de klantgegevens zijn opgeslagen")
                       : QStringLiteral("Geen verbinding met de server: klantgegevens niet opgeslagen");
    else
        text = unknown ? QStringLiteral("No reply from the server: unknown whether the customer data was saved")
                       : QStringLiteral("No connection to the server: customer data not saved");
    m_host.showStatus(text, terminal::StatusColour::Red, true);
    framework::sounds::play(QStringLiteral("dialog"));
}

void CustomerEditor::redisplay()
{
    const terminal::TerminalSettings &s = m_host.settings();
    // A fresh lookup of the current card number, zero-filled to width 6 and sent with the no-card
    // code, refills the panel.
    m_flow.LookupCard(s.ProjectCode, protocol::zeroFill(m_flow.card().CardNumber, 6), std::string(protocol::kNoCardCode));
}

void CustomerEditor::btnCancelDataClick()
{
    // Cancel discards the edits by looking the card up again rather than restoring earlier field
    // values.
    redisplay();
}

void CustomerEditor::btnPCClick()
{
    auto *number = named<QLineEdit>(m_panel, "edtStreetNbr");
    auto *postcode = named<QLineEdit>(m_panel, "edtPostcode");
    if (!number || !postcode)
        return;
    // A house number text that does not parse gives the default 0.
    const int houseNumber = protocol::toIntDefault(number->text().trimmed().toStdString(), 0);
    const qsizetype postcodeLength = postcode->text().size();
    // A combined warning appears only when both are missing: for example, with no number and
    // postcode "1234AB" (6 characters), this warning is shown.
    if (houseNumber <= 0 && postcodeLength < 7) {
        ShowFieldWarning(QStringLiteral("edtStreetNbr"), QStringLiteral("Voer eerst huisnummer en postcode in"));
        return;
    }
    // A negative number gets its own warning even when the postcode is long enough.
    if (houseNumber < 0) {
        ShowFieldWarning(QStringLiteral("edtStreetNbr"), QStringLiteral("Voer een huisnummer in (alleen cijfers)"));
        return;
    }
    // The untrimmed length is tested, so "1234 AB" (7 characters) passes and "1234AB" (6) does
    // not.
    if (postcodeLength < 7) {
        ShowFieldWarning(QStringLiteral("edtPostcode"), QStringLiteral("Voer een geldige postcode in (formaat: 1234 AB)"));
        return;
    }
    m_panel->hideFieldWarning();
    const CallResult result =
        m_service.postcode(terminal::toWire(postcode->text()), terminal::toWire(number->text().trimmed()));
    // A failed call or an unreadable reply leaves the fields as they are, without a message.
    if (!result.body)
        return;
    const std::optional<PostcodeAddress> address = readPostcodeReply(*result.body);
    if (!address)
        return;
    fillAddress(*m_panel, *address);
    // Focus goes to the first empty one of phone, mobile and email; if all three are filled, it
    // stays where it was.
    for (const char *next : {"edtPhone", "edtMobile", "edtEmailAddress"})
        if (isEmpty(m_panel, next)) {
            named(m_panel, next)->setFocus();
            break;
        }
}

} // namespace customers
