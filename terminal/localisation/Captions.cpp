/*
 * Sets a form's captions from the working translation table, finding widgets by object name.
 * applyCaptions skips entries whose condition does not match the CaptionState, fetches each line
 * with TranslationLine and writes it to every widget of that name below the root, then rebuilds
 * named combo boxes from ranges of lines. Other screens pass their own entry tables, and calling
 * it again after applyLanguage relabels the form.
 */
#include "Captions.h"

#include "Translations.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QWidget>

#include <array>

namespace terminal {
namespace {

using enum CaptionRole;
using enum CaptionWhen;

// Main form, by working-table line. Lines 30, 3 to 5 and the gender list also appear on the
// special panel (project 300002) under the names with "Special".
constexpr std::array kMainFormCaptions = std::to_array<CaptionEntry>({
    {"btnTransactions", 0, Text},
    {"btnTransactions", 1, Hint},
    {"lblWelcome", 2, Text}, // the new-customer text, kept as hint for cards without customer
    {"lblWelcome", 2, Hint},
    {"lblSirName", 3, Text},
    {"lblFirstLetters", 4, Text},
    {"lblFirstName", 5, Text},
    {"lblSpecialSirName", 3, Text},
    {"lblSpecialFirstLetters", 4, Text},
    {"lblSpecialFirstName", 5, Text},
    {"lblDateBirth", 48, Text},
    {"edtDateBirth", 9, Hint},
    {"lblStreet", 10, Text},
    {"edtStreetNbr", 11, Text},
    {"edtStreetNbrAdd", 12, Text},
    {"lblPostcode", 13, Text},
    {"lblProvince", 14, Text},
    {"lblCustCompany", 38, Text},
    {"lblTotalSum", 15, Text},
    {"lblRewardPerUnit", 16, Text},
    {"lblPhone", 17, Text},
    {"edtPhone", 17, Hint},
    {"edtMobile", 17, Hint},
    {"lblEmailAddress", 18, Text},
    {"lblCompanyCard", 19, Text},
    {"lblMailing", 20, Text},
    {"lblCardNbr", 25, Text},
    {"lblParentAccount", 27, Text},
    {"lblFirstTransaction", 28, Text},
    // In entrance mode the transactions row shows the visit counter and the last visit.
    {"lblNbrTransaction", 29, Text, NotEntrance},
    {"lblNbrTransaction", 58, Text, Entrance},
    {"btnSound", 67, Hint, SoundOn},
    {"btnSound", 68, Hint, SoundOff},
    {"lblBlocked", 30, Text},
    {"lblSpecialBlocked", 30, Text},
    {"lblNotes", 32, Text},
    {"btnSave", 34, Text},
    {"btnCancelData", 59, Text},
    {"btnLink", 39, Text},
    {"btnLink", 40, Hint},
    {"btnEdit", 41, Text},
    {"btnEdit", 41, Hint},
    {"btnImage", 56, Hint},
    {"btnExit", 57, Hint},
});

constexpr std::array kMainFormListCaptions = std::to_array<ListCaptionEntry>({
    {"cmbGender", true, 6, 7},
    {"cmbSpecialGender", true, 6, 7},
    {"cmbBlockReason", false, 21, 24},
});

bool applies(CaptionWhen when, const CaptionState &state)
{
    switch (when) {
    case Always:
        return true;
    case Entrance:
        return state.entrance;
    case NotEntrance:
        return !state.entrance;
    case SoundOn:
        return state.soundOn;
    case SoundOff:
        return !state.soundOn;
    }
    return false;
}

// QAbstractButton covers push buttons and check boxes alike; a widget of another kind that is not
// a window is left unchanged.
void setText(QWidget *widget, const QString &text)
{
    // Edit fields get the caption as placeholder: their text is the user's data.
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setPlaceholderText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlaceholderText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(widget))
        rich->setPlaceholderText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setPlaceholderText(text);
    else if (widget->isWindow())
        widget->setWindowTitle(text);
}

// findChildren searches the whole tree, so widgets in nested panels are found; root comes first
// when it is itself a widget of that name. No match gives an empty list.
QList<QWidget *> widgetsNamed(QObject *root, const char *objectName)
{
    const QString name = QString::fromLatin1(objectName);
    QList<QWidget *> widgets = root->findChildren<QWidget *>(name);
    if (auto *self = qobject_cast<QWidget *>(root); self && self->objectName() == name)
        widgets.prepend(self);
    return widgets;
}

void setEntries(QComboBox *combo, const ListCaptionEntry &entry)
{
    QStringList items;
    if (entry.leadingEmpty)
        items.append(QString());
    for (int n = entry.firstLine; n <= entry.lastLine; ++n)
        items.append(TranslationLine(n));
    const int selected = combo->currentIndex();
    const QSignalBlocker blocker(combo); // relabelling is no choice of the user
    combo->clear();
    combo->addItems(items);
    // Restores the old index by position, so 2 stays 2 in the new language; an index past the new
    // count, or -1 for no choice, ends as -1.
    combo->setCurrentIndex(selected < combo->count() ? selected : -1);
}

} // namespace

std::span<const CaptionEntry> mainFormCaptions()
{
    return kMainFormCaptions;
}

std::span<const ListCaptionEntry> mainFormListCaptions()
{
    return kMainFormListCaptions;
}

void applyCaptions(QObject *root, std::span<const CaptionEntry> captions, std::span<const ListCaptionEntry> lists,
                   const CaptionState &state)
{
    if (!root)
        return;
    for (const CaptionEntry &entry : captions) {
        if (!applies(entry.when, state))
            continue;
        // Fetched once per entry; TranslationLine loads the current language's table if none is
        // loaded yet.
        const QString text = TranslationLine(entry.line);
        for (QWidget *widget : widgetsNamed(root, entry.objectName)) {
            if (entry.role == Hint)
                widget->setToolTip(text);
            else
                setText(widget, text);
        }
    }
    // Only combo boxes of that name are relabelled.
    for (const ListCaptionEntry &entry : lists)
        for (QWidget *widget : widgetsNamed(root, entry.objectName))
            if (auto *combo = qobject_cast<QComboBox *>(widget))
                setEntries(combo, entry);
}

void applyCaptions(QObject *root, const CaptionState &state)
{
    applyCaptions(root, kMainFormCaptions, kMainFormListCaptions, state);
}

} // namespace terminal
