/*
 * Holds the styling helpers the customer panels share. setFieldEditable recolours a widget's
 * palette in every colour group and records the state in a dynamic property, which isFieldEditable
 * reads back. It then applies the read-only mechanism that fits the widget type. makeLabel creates
 * named plain-text labels, and emphasise makes a label bold in a given size and colour.
 */
#include "PanelStyle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

namespace terminal::panelstyle {
namespace {

// A dynamic property set on each styled widget; widgets never passed to setFieldEditable read back
// as not editable.
constexpr char kEditableProperty[] = "stampwiseEditable";

} // namespace

void setFieldEditable(QWidget *field, bool editable, bool blueText)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    const QColor background = editable ? kEditable : kReadOnly;
    const QColor text = editable && blueText ? kBlueText : QColor(Qt::black);
    // Setting all three groups keeps the colours when the window loses focus or the widget is
    // disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Button, background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::WindowText, text);
    }
    field->setPalette(palette);
    // The property is recorded for any widget type, including types that no branch below handles
    // and that therefore only get the colours.
    field->setProperty(kEditableProperty, editable);
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setReadOnly(!editable);
        // Read-only line edits leave the tab order but can still take focus by a click.
        edit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->setReadOnly(!editable);
    } else if (qobject_cast<QComboBox *>(field) || qobject_cast<QAbstractButton *>(field)) {
        // Lists and check boxes have no read-only state: they take no input while read-only.
        field->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
        // While read-only, lists and buttons take neither mouse input nor keyboard focus.
        field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
}

bool isFieldEditable(const QWidget *field)
{
    // A null widget counts as not editable.
    return field && field->property(kEditableProperty).toBool();
}

QLabel *makeLabel(QWidget *parent, const char *objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void emphasise(QLabel *label, int pointSize, const QColor &colour)
{
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace terminal::panelstyle
