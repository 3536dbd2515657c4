/*
 * Builds the customer panel as a form of labelled rows whose controls carry their screen names,
 * then shapes and fills it from outside data. The constructor builds the card, holder, extra and
 * button rows in that order and records each row's form index under a key in m_rows, so
 * setRowShown can hide rows later. applyLayout sets the project's shape and remembers it, showView
 * fills the fields from a view model, applyEditState unlocks fields by object name, and clear
 * empties everything and resets buttons and edit state. An application-wide focus connection keeps
 * the last focused data field for focusLastField.
 */
#include "CustomerPanel.h"

#include "FieldLimits.h"
#include "PanelStyle.h"

#include <Captions.h>
#include <Language.h>
#include <Translations.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace terminal {
namespace {

using ViewText = QString CustomerView::*;

// The edit fields and labels filled straight from a text of the view model.
constexpr std::array kEditTexts = std::to_array<std::pair<const char *, ViewText>>({
    {"edtCardNbr", &CustomerView::cardNumber},
    {"edtBalance", &CustomerView::balance},
    {"edtNbrTransaction", &CustomerView::nbrTransaction},
    {"edtFirstTransaction", &CustomerView::firstTransaction},
    {"edtLastTransaction", &CustomerView::lastTransaction},
    {"edtTotalSum", &CustomerView::totalSum},
    {"edtRewardPerUnit", &CustomerView::rewardPerUnit},
    {"edtReferral", &CustomerView::referral},
    {"edtId", &CustomerView::customerId},
    {"edtSirName", &CustomerView::sirName},
    {"edtFirstLetters", &CustomerView::firstLetters},
    {"edtNameAdd", &CustomerView::nameAdd},
    {"edtFirstName", &CustomerView::firstName},
    {"edtDateBirth", &CustomerView::dateBirth},
    {"edtBirthDay", &CustomerView::birthday},
    {"edtStreet", &CustomerView::street},
    {"edtStreetNbr", &CustomerView::streetNbr},
    {"edtStreetNbrAdd", &CustomerView::streetNbrAdd},
    {"edtPostcode", &CustomerView::postcode},
    {"edtCity", &CustomerView::city},
    {"edtPhone", &CustomerView::phone},
    {"edtMobile", &CustomerView::mobile},
    {"edtEmailAddress", &CustomerView::email},
    {"edtReference", &CustomerView::reference},
    {"edtParentAccount", &CustomerView::parentAccount},
});

// Labels that keep their caption while the view has no text for them.
constexpr std::array kLabelTexts = std::to_array<std::pair<const char *, ViewText>>({
    {"lblBalance", &CustomerView::balanceLabel},
    {"lblDateBirth", &CustomerView::birthdayLabel},
    {"lblAge", &CustomerView::age},
});


// Draws the birthday icon by hand on a transparent, antialiased 28 by 28 pixmap: a rounded base,
// an upright bar on it and a round shape on top.
QPixmap birthdayPicture()
{
    QPixmap picture(28, 28);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 120, 160));
    painter.drawRoundedRect(3, 14, 22, 12, 3, 3);
    painter.setBrush(QColor(250, 220, 120));
    painter.drawRect(12, 5, 4, 9);
    painter.setBrush(QColor(240, 90, 40));
    painter.drawEllipse(11, 1, 6, 6);
    return picture;
}

// The panel's data fields, by their names: edit fields, lists and the notes.
bool isDataField(const QWidget *widget)
{
    // Check boxes and buttons fail this name test, so the mailing box is tested separately in
    // rememberFocus and set separately in applyEditState.
    const QString name = widget->objectName();
    return name.startsWith(QLatin1String("edt")) || name.startsWith(QLatin1String("cmb"))
        || name == QLatin1String("memoInfo");
}

// Letters typed into the field become capitals where they are typed.
void keepCapitals(QLineEdit *edit)
{
    // textEdited fires only for typing, never for setText, so the setText below does not call this
    // handler again; the early return skips text that is already upper case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so the position is saved and put back: typing "b"
        // into "Ac" after the "A" leaves the cursor after "AB", not at the end.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

// A Dutch postcode as it is typed: capitals, and the space between the four digits and the
// letters when the letters were typed without it ("1234ab" becomes "1234 AB").
QString dutchPostcodeAsTyped(const QString &text)
{
    QString shaped = text.toUpper();
    // Only a letter at index 4 adds the space: "1234ab" has "A" there and becomes "1234 AB", while
    // "1234 ab" already has the space at index 4 and is only upper-cased.
    if (shaped.size() > 4 && shaped.at(4).isLetter())
        shaped.insert(4, QLatin1Char(' '));
    return shaped;
}

// Lays the fields side by side in one borderless child widget for a form row. A field with a set
// maximum width gets stretch 0 and keeps its size; every other field gets stretch 1, so free width
// is shared among the unbounded fields only.
QWidget *rowOf(QWidget *parent, const QList<QWidget *> &fields)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget *field : fields)
        layout->addWidget(field, field->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1);
    // Takes the room only when every visible field has a fixed width (a lone check box).
    layout->addStretch(0);
    return row;
}

} // namespace

// Twelve provinces in a fixed order; selectText matches a stored province against these entries
// with case ignored.
QStringList provinceList()
{
    return {QStringLiteral("Groningen"),    QStringLiteral("Friesland"),    QStringLiteral("Drenthe"),
            QStringLiteral("Overijssel"),   QStringLiteral("Gelderland"),   QStringLiteral("Flevoland"),
            QStringLiteral("Utrecht"),      QStringLiteral("Noord-Holland"), QStringLiteral("Zuid-Holland"),
            QStringLiteral("Noord-Brabant"), QStringLiteral("Zeeland"),      QStringLiteral("Limburg")};
}

CustomerPanel::CustomerPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlCustomer"));
    setFrameShape(QFrame::StyledPanel);
    // Auto-fill with a white window colour gives the frame a white background whatever the
    // parent's palette.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *outer = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    m_lblWelcome = addLabel("lblWelcome");
    panelstyle::emphasise(m_lblWelcome, 14, panelstyle::kNavy);
    m_lblBalance = addLabel("lblBalance");
    panelstyle::emphasise(m_lblBalance, 12, panelstyle::kNavy);
    // The greeting takes stretch 1, which pushes the balance label to the right edge of the
    // header.
    header->addWidget(m_lblWelcome, 1);
    header->addWidget(m_lblBalance);
    outer->addLayout(header);
    // The event of the day (casino projects), under the greeting.
    m_lblEvent = addLabel("lblEvent");
    panelstyle::emphasise(m_lblEvent, 12, panelstyle::kNavy);
    m_lblEvent->setWordWrap(true);
    outer->addWidget(m_lblEvent);

    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // AllNonFixedFieldsGrow lets the row containers widen with the panel, so the stretch factors
    // set in rowOf take effect.
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setVerticalSpacing(3);
    outer->addLayout(m_form);
    // The build order is the row order of the form; m_rows holds each row's index as it was when
    // added, so those indexes stay right only while rows are appended at the end.
    buildCardRows();
    buildHolderRows();
    buildExtraRows();
    buildButtons();
    outer->addStretch();

    // Captions go on once every control exists; clear() then sets the empty state, which also
    // hides the buttons and applies a default edit state.
    applyCaptions(this);
    clear();
    // focusChanged covers the whole application; rememberFocus filters it down to this panel. The
    // connection is tied to this panel's lifetime through the context object.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { rememberFocus(now); });
}

void CustomerPanel::rememberFocus(QWidget *now)
{
    // The data fields and the mailing box; the panel's buttons are no fields.
    if (now && isAncestorOf(now) && (isDataField(now) || now == m_cbMailing))
        m_lastFocused = now;
}

QLineEdit *CustomerPanel::addEdit(const char *name)
{
    // Every edit starts read-only; applyEditState later unlocks those named in the edit state. The
    // objectName is what findChild lookups elsewhere in this file use.
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    panelstyle::setFieldEditable(edit, false);
    return edit;
}

QComboBox *CustomerPanel::addList(const char *name)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    panelstyle::setFieldEditable(combo, false);
    return combo;
}

QLabel *CustomerPanel::addLabel(const char *name, const QString &text)
{
    return panelstyle::makeLabel(this, name, text);
}

int CustomerPanel::addRow(const char *key, QLabel *label, std::initializer_list<QWidget *> fields)
{
    // The row count is read before adding, so it equals the new row's index. A repeated key
    // replaces the earlier entry in m_rows.
    const int row = m_form->rowCount();
    m_form->addRow(label, rowOf(this, fields));
    m_rows.insert(QString::fromLatin1(key), row);
    return row;
}

void CustomerPanel::setRowShown(const char *key, bool shown)
{
    // An unknown key is ignored. setRowVisible takes the whole row, label included, out of the
    // layout, so the rows below move up.
    const auto it = m_rows.constFind(QString::fromLatin1(key));
    if (it != m_rows.constEnd())
        m_form->setRowVisible(*it, shown);
}

void CustomerPanel::buildCardRows()
{
    // The blocked label sits in the card row after the balance and stays hidden until showView
    // reports a blocked card.
    m_lblBlocked = addLabel("lblBlocked", QStringLiteral("GEBLOKKEERD"));
    panelstyle::emphasise(m_lblBlocked, 10, Qt::red);
    addRow("card", addLabel("lblCardNbr"), {addEdit("edtCardNbr"), addEdit("edtBalance"), m_lblBlocked});
    addRow("transactions", addLabel("lblNbrTransaction"), {addEdit("edtNbrTransaction"), addEdit("edtLastTransaction")});
    addRow("firstTransaction", addLabel("lblFirstTransaction"), {addEdit("edtFirstTransaction")});
    addRow("totalSum", addLabel("lblTotalSum"), {addEdit("edtTotalSum")});
    auto *reward = addEdit("edtRewardPerUnit");
    // Zero to two digits, so at most 99 can be typed and an empty field stays valid.
    reward->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), reward));
    addRow("reward", addLabel("lblRewardPerUnit"), {reward});
    // The referrer's card number: six digits, so that letters or a sign never reach the service.
    auto *referral = addEdit("edtReferral");
    referral->setMaxLength(6);
    referral->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), referral));
    addRow("referral",
           addLabel("lblReferral",
                    LanguageId() == 0 ? QStringLiteral("Pasnummer aanbrenger") : QStringLiteral("Referral card")),
           {referral});
    addRow("id", addLabel("lblId"), {addEdit("edtId")});
    setRowShown("id", false); // the customer id is kept for the save, never shown
}

void CustomerPanel::buildHolderRows()
{
    // Kept for focusSurname and as the fallback of focusLastField.
    m_edtSirName = addEdit("edtSirName");
    addRow("sirName", addLabel("lblSirName"), {m_edtSirName});
    auto *initials = addEdit("edtFirstLetters");
    keepCapitals(initials);
    addRow("firstLetters", addLabel("lblFirstLetters"), {initials, addEdit("edtNameAdd")});
    m_cmbGender = addList("cmbGender");
    // Entry 0 is empty, so a view with gender index 0 shows no gender.
    m_cmbGender->addItems({QString(), TranslationLine(6), TranslationLine(7)});
    // The maximum width gives the list stretch 0 in rowOf, so the first name field takes the
    // remaining width.
    m_cmbGender->setMaximumWidth(130);
    addRow("firstName", addLabel("lblFirstName"), {addEdit("edtFirstName"), m_cmbGender});

    auto *dateBirth = addEdit("edtDateBirth");
    dateBirth->setMaximumWidth(110);
    m_imgBirthday = addLabel("imgBirthday");
    // The icon and the age label are hidden by clear() and shown only on the holder's birthday.
    m_imgBirthday->setPixmap(birthdayPicture());
    m_imgBirthday->setMaximumWidth(30);
    m_lblAge = addLabel("lblAge");
    m_lblAge->setMaximumWidth(40);
    addRow("birth", addLabel("lblDateBirth"), {dateBirth, addEdit("edtBirthDay"), m_imgBirthday, m_lblAge});

    auto *number = addEdit("edtStreetNbr");
    number->setMaximumWidth(70);
    // Digits only, any number of them; any other character is refused here.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
    auto *addition = addEdit("edtStreetNbrAdd");
    addition->setMaximumWidth(125); // room for its caption, "House no. addition" and the like
    addRow("street", addLabel("lblStreet"), {addEdit("edtStreet"), number, addition});

    m_edtPostcode = addEdit("edtPostcode");
    m_edtPostcode->setMaximumWidth(90);
    m_btnPC = new QPushButton(QStringLiteral("..."), this);
    m_btnPC->setObjectName(QStringLiteral("btnPC"));
    m_btnPC->setMaximumWidth(36);
    m_btnPC->setToolTip(QStringLiteral("Vind gegevens in postcodetabel. Voer eerst postcode en huisnummer in..."));
    // The button only raises postcodeClicked; the panel does no lookup itself.
    connect(m_btnPC, &QPushButton::clicked, this, &CustomerPanel::postcodeClicked);
    addRow("postcode", addLabel("lblPostcode"), {m_edtPostcode, addEdit("edtCity"), m_btnPC});

    m_cmbProvince = addList("cmbProvince");
    m_cmbProvince->addItems(provinceList());
    // The country list is filled in applyLayout, from the project's layout.
    m_cmbCountry = addList("cmbCountry");
    addRow("province", addLabel("lblProvince"), {m_cmbProvince, m_cmbCountry});
    addRow("phone", addLabel("lblPhone"), {addEdit("edtPhone"), addEdit("edtMobile")});
    addRow("email", addLabel("lblEmailAddress"), {addEdit("edtEmailAddress")});

    m_cbMailing = new QCheckBox(this);
    m_cbMailing->setObjectName(QStringLiteral("cbMailing"));
    // The fixed width keeps the check box small, so the reference edit beside it takes the rest of
    // the row.
    m_cbMailing->setMaximumWidth(24);
    panelstyle::setFieldEditable(m_cbMailing, false);
    m_lblMailing = addLabel("lblMailing");
    addRow("mailing", m_lblMailing, {m_cbMailing, addEdit("edtReference")});
    m_cmbCustCompany = addList("cmbCustCompany");
    addRow("company", addLabel("lblCustCompany"), {m_cmbCustCompany});
    addRow("parent", addLabel("lblParentAccount"), {addEdit("edtParentAccount")});

    // Limits go to each line edit found by that name; a name with no edit is skipped. The name is
    // built from data and size, so it needs no terminating zero.
    for (const auto &[name, limit] : kCustomerFieldLimits)
        if (auto *edit = findChild<QLineEdit *>(QString::fromLatin1(name.data(), qsizetype(name.size()))))
            edit->setMaxLength(limit);
}

// Four form rows each hold two extra fields, each an edit plus a list: n runs from row*2-1 to
// row*2, so row 2 holds fields 3 and 4 and is labelled lblExtra34. Row 1 also gets the vehicle
// button. Keys and label names match those applyLayout looks up.
void CustomerPanel::buildExtraRows()
{
    for (int row = 1; row <= 4; ++row) {
        QList<QWidget *> fields;
        for (int n = row * 2 - 1; n <= row * 2; ++n) {
            // The temporary byte array lives until the end of the statement, long enough for
            // addEdit to copy it into the objectName.
            auto *edit = addEdit(QStringLiteral("edtExtra%1").arg(n).toLatin1().constData());
            edit->setMaxLength(kExtraFieldLimit);
            auto *list = addList(QStringLiteral("cmbExtra%1").arg(n).toLatin1().constData());
            fields << edit << list;
        }
        if (row == 1) {
            m_btnAutomotive = new QPushButton(QStringLiteral("     Voertuig gegevens"), this);
            m_btnAutomotive->setObjectName(QStringLiteral("btnAutomotive"));
            m_btnAutomotive->setToolTip(QStringLiteral("Haal voertuig gegevens op..."));
            connect(m_btnAutomotive, &QPushButton::clicked, this, &CustomerPanel::automotiveClicked);
            fields << m_btnAutomotive;
        }
        const QByteArray key = QStringLiteral("extra%1").arg(row).toLatin1();
        const QByteArray label = QStringLiteral("lblExtra%1%2").arg(row * 2 - 1).arg(row * 2).toLatin1();
        // Built by hand instead of through addRow, which takes a fixed initializer list; the index
        // bookkeeping is the same as in addRow.
        auto *container = rowOf(this, fields);
        const int index = m_form->rowCount();
        m_form->addRow(addLabel(label.constData()), container);
        m_rows.insert(QString::fromLatin1(key), index);
    }
    // The notes count as a data field through the name memoInfo; the height limit keeps the box to
    // a few lines.
    auto *notes = new QPlainTextEdit(this);
    notes->setObjectName(QStringLiteral("memoInfo"));
    notes->setMaximumHeight(60);
    panelstyle::setFieldEditable(notes, false);
    m_memoInfo = notes;
    addRow("notes", addLabel("lblNotes"), {notes});
}

// Each button's click is forwarded to the panel's signal of the same purpose, so the owner
// connects only to the panel. Only the print button gets a text here.
void CustomerPanel::buildButtons()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("pnlCustomerButtons"));
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 4, 0, 0);
    const auto makeButton = [&](const char *name, void (CustomerPanel::*signal)()) {
        auto *button = new QPushButton(row);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, signal);
        buttons->addWidget(button);
        return button;
    };
    m_btnSave = makeButton("btnSave", &CustomerPanel::saveClicked);
    m_btnCancelData = makeButton("btnCancelData", &CustomerPanel::cancelClicked);
    m_btnEdit = makeButton("btnEdit", &CustomerPanel::editClicked);
    m_btnLink = makeButton("btnLink", &CustomerPanel::linkClicked);
    m_btnPrintCustomer = makeButton("btnPrintCustomer", &CustomerPanel::printCustomerClicked);
    m_btnPrintCustomer->setText(LanguageId() == 0 ? QStringLiteral("Klant printen") : QStringLiteral("Print customer"));
    buttons->addStretch();
    // A form row with a single widget spans both columns.
    m_form->addRow(row);

    // The warning of the checks before a save, just under the buttons, and its icon beside the field.
    m_lblWarning = addLabel("lblWarning");
    panelstyle::emphasise(m_lblWarning, 9, Qt::red);
    m_lblWarning->setWordWrap(true);
    m_lblWarning->hide();
    m_form->addRow(m_lblWarning);
    // The icon is a child of the panel but in no layout, so showFieldWarning can place it freely
    // beside any field.
    m_imgWarn = addLabel("imgWarn", QStringLiteral("\u26A0"));
    panelstyle::emphasise(m_imgWarn, 12, Qt::red);
    m_imgWarn->hide();
}

QWidget *CustomerPanel::control(const QString &objectName) const
{
    // Searches all descendants by name and returns the first match, or nullptr.
    return findChild<QWidget *>(objectName);
}

void CustomerPanel::selectText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    // Signals are blocked so that filling from data raises no change signals.
    const QSignalBlocker blocker(combo);
    // An empty text selects nothing; otherwise the first entry equal to it with case ignored is
    // chosen, e.g. "nederland" selects "Nederland".
    const int index = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    // A stored text that is no entry of the list (a country written in another language) still
    // shows, in the placeholder's grey, while nothing is selected.
    combo->setPlaceholderText(index < 0 ? text : QString());
}

void CustomerPanel::applyLayout(const ProjectLayout &layout)
{
    // Stored so showView can fall back on its country preselect.
    m_layout = layout;
    for (int n = 1; n <= kCustomerExtraFields; ++n) {
        // extraFields is indexed from zero, so field n uses entry n-1.
        const ExtraFieldLayout &extra = layout.extraFields[static_cast<std::size_t>(n - 1)];
        auto *edit = findChild<QLineEdit *>(QStringLiteral("edtExtra%1").arg(n));
        auto *list = findChild<QComboBox *>(QStringLiteral("cmbExtra%1").arg(n));
        edit->setVisible(extra.editShown);
        list->setVisible(extra.listShown);
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(extra.items);
        // After refilling, no entry is selected until showView picks one.
        list->setCurrentIndex(-1);
        // With dropDownAll the drop-down shows every item at once, at least one row even for an
        // empty list; otherwise ten rows: 14 items show all 14 rows or ten with scrolling.
        list->setMaxVisibleItems(extra.dropDownAll ? std::max(1, static_cast<int>(extra.items.size())) : 10);
    }
    for (int row = 1; row <= 4; ++row) {
        const ExtraRowLayout &extraRow = layout.extraRows[static_cast<std::size_t>(row - 1)];
        setRowShown(QStringLiteral("extra%1").arg(row).toLatin1().constData(), extraRow.shown);
        if (auto *label = findChild<QLabel *>(QStringLiteral("lblExtra%1%2").arg(row * 2 - 1).arg(row * 2)))
            label->setText(extraRow.label);
    }
    setRowShown("company", layout.companyShown);
    {
        const QSignalBlocker blocker(m_cmbCustCompany);
        m_cmbCustCompany->clear();
        m_cmbCustCompany->addItems(layout.companies);
        m_cmbCustCompany->setCurrentIndex(-1);
    }
    setRowShown("reward", layout.rewardPerUnitShown);
    setRowShown("totalSum", layout.totalSumShown);
    setRowShown("parent", layout.parentAccountShown);
    setRowShown("referral", layout.referralShown);
    // Only the reference edit hides, not its row, so the mailing box stays.
    control(QStringLiteral("edtReference"))->setVisible(layout.referenceShown);
    // An unset optional caption or hint, here and below, leaves the current text in place.
    if (layout.mailingLabel)
        m_lblMailing->setText(*layout.mailingLabel);
    m_cmbProvince->setVisible(layout.provinceShown);
    {
        const QSignalBlocker blocker(m_cmbCountry);
        m_cmbCountry->clear();
        m_cmbCountry->addItems(layout.countries);
    }
    // A preselect that is no entry of the new list shows as placeholder text.
    selectText(m_cmbCountry, layout.countryPreselect);
    // The previous shaping connection goes first, so applying a layout twice never connects the
    // shaping twice; an empty connection disconnects nothing.
    disconnect(m_postcodeTyping);
    if (layout.dutchPostcode) {
        // Incomplete text is accepted: the validator only keeps out what can never become a
        // postcode. Letters typed straight after the four digits get their space.
        m_edtPostcode->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,3}|[0-9]{4} ?[A-Za-z]{0,2}")), m_edtPostcode));
        // The validator has already checked the text; this handler only writes back text that
        // shaping changed, and its setText raises no textEdited.
        m_postcodeTyping = connect(m_edtPostcode, &QLineEdit::textEdited, m_edtPostcode,
                                   [edit = m_edtPostcode](const QString &text) {
                                       const QString shaped = dutchPostcodeAsTyped(text);
                                       if (shaped != text)
                                           edit->setText(shaped);
                                   });
    } else {
        // Without a Dutch postcode any text is accepted.
        m_edtPostcode->setValidator(nullptr);
    }
    if (layout.balanceHint)
        m_lblBalance->setToolTip(*layout.balanceHint);
    if (layout.cancelHint)
        m_btnCancelData->setToolTip(*layout.cancelHint);
}

void CustomerPanel::showView(const CustomerView &view)
{
    // A name without a control is skipped; edits are always overwritten, with empty text too.
    for (const auto &[name, member] : kEditTexts)
        if (auto *edit = findChild<QLineEdit *>(QString::fromLatin1(name)))
            edit->setText(view.*member);
    for (const auto &[name, member] : kLabelTexts)
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)); label && !(view.*member).isEmpty())
            label->setText(view.*member);
    // Always this card's holder, even a holder without a name: never the previous one.
    m_lblWelcome->setText(view.welcome);
    m_lblEvent->setText(view.event);
    // The event line shows only when there is an event.
    m_lblEvent->setVisible(!view.event.isEmpty());
    m_lblBlocked->setVisible(view.blocked);
    m_imgBirthday->setVisible(view.birthdayToday);
    m_lblAge->setVisible(view.birthdayToday);
    {
        const QSignalBlocker blocker(m_cmbGender);
        m_cmbGender->setCurrentIndex(view.genderIndex);
    }
    selectText(m_cmbProvince, view.province);
    // An empty stored country falls back on the preselect remembered from applyLayout.
    selectText(m_cmbCountry, view.country.isEmpty() ? m_layout.countryPreselect : view.country);
    {
        const QSignalBlocker blocker(m_cmbCustCompany);
        // An index past the end falls back to entry 0: index 5 with three companies selects the
        // first; a negative index goes through as it is.
        m_cmbCustCompany->setCurrentIndex(view.companyIndex < m_cmbCustCompany->count() ? view.companyIndex : 0);
    }
    m_cbMailing->setChecked(view.mailing);
    m_memoInfo->setPlainText(view.notes);
    for (int n = 1; n <= kCustomerExtraFields; ++n) {
        // One stored text per extra field fills both its edit and its list; the list selects a
        // matching entry or shows the text as placeholder.
        const QString &text = view.extraFields[static_cast<std::size_t>(n - 1)];
        findChild<QLineEdit *>(QStringLiteral("edtExtra%1").arg(n))->setText(text);
        selectText(findChild<QComboBox *>(QStringLiteral("cmbExtra%1").arg(n)), text);
    }
    // showButtons also sets this; whichever call comes last decides.
    m_btnEdit->setEnabled(view.editEnabled);
}

void CustomerPanel::applyEditState(const PanelEditState &state)
{
    m_editState = state;
    // Every data field of the panel is read-only unless its objectName is in state.editable; blue
    // text goes only to editable fields and only when state.blueText is set.
    const QList<QWidget *> fields = findChildren<QWidget *>();
    for (QWidget *field : fields) {
        if (!isDataField(field))
            continue;
        const bool editable = state.editable.contains(field->objectName());
        panelstyle::setFieldEditable(field, editable, editable && state.blueText);
    }
    panelstyle::setFieldEditable(m_cbMailing, state.mailingEditable);
    // showButtons sets this button too; the later call wins.
    m_btnPC->setVisible(state.postcodeButton);
    // Focus moves only when a name is given and a control of that name exists.
    if (!state.focus.isEmpty())
        if (QWidget *focus = control(state.focus))
            focus->setFocus();
}

void CustomerPanel::showButtons(const LookupButtons &buttons)
{
    m_btnSave->setVisible(buttons.save);
    m_btnCancelData->setVisible(buttons.cancel);
    m_btnEdit->setVisible(buttons.edit);
    m_btnEdit->setEnabled(buttons.editEnabled);
    m_btnLink->setVisible(buttons.link);
    m_btnPC->setVisible(buttons.postcode);
    m_btnPrintCustomer->setVisible(buttons.printCustomer);
}

void CustomerPanel::showVehicleButton(bool shown)
{
    m_btnAutomotive->setVisible(shown);
}

void CustomerPanel::clear()
{
    // Emitted before anything changes, so listeners know the coming text changes are not typed by
    // the user.
    Q_EMIT clearing();
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    // The lists keep their entries; only selection and placeholder go, with signals blocked.
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(QString());
    }
    m_cbMailing->setChecked(false);
    m_memoInfo->clear();
    m_lblBalance->clear();
    m_lblEvent->clear();
    m_lblEvent->hide();
    m_lblBlocked->hide();
    m_imgBirthday->hide();
    m_lblAge->hide();
    m_lblAge->clear();
    hideFieldWarning();
    showButtons(LookupButtons{});
    showVehicleButton(false);
    applyEditState(PanelEditState{});
    m_lastFocused = nullptr; // the next card's typing starts afresh
}

bool CustomerPanel::registrationBeingTyped() const
{
    // isHidden reflects only whether the panel itself was hidden, not whether an ancestor is.
    return !isHidden() && !m_btnSave->isHidden() && m_btnSave->isEnabled();
}

void CustomerPanel::showFieldWarning(QWidget *field, const QString &text)
{
    m_lblWarning->setText(text);
    m_lblWarning->show();
    // Without a field only the text shows.
    if (!field)
        return;
    field->setFocus();
    // The icon goes two pixels right of the field, in panel coordinates, raised by 7 pixels and
    // kept at or below the top: a field at y 40 puts it at y 33, one at y 3 at y 0.
    const QPoint at = field->mapTo(this, QPoint(field->width() + 2, 0));
    // Sized to its glyph before the move; raise keeps it above the field row.
    m_imgWarn->adjustSize();
    m_imgWarn->move(at.x(), std::max(0, at.y() - 7));
    m_imgWarn->raise();
    m_imgWarn->show();
}

void CustomerPanel::hideFieldWarning()
{
    m_lblWarning->hide();
    m_lblWarning->clear();
    m_imgWarn->hide();
}

void CustomerPanel::focusSurname()
{
    m_edtSirName->setFocus();
}

void CustomerPanel::focusLastField()
{
    // The QPointer becomes null once the remembered widget is deleted, and the surname is used
    // then.
    QWidget *field = m_lastFocused ? m_lastFocused.data() : m_edtSirName;
    field->setFocus();
}

} // namespace terminal
