/*
 * Two checks on widgets. editsText decides by Qt widget class whether typing goes into the widget;
 * read-only fields and combo boxes that cannot be edited do not count. belongsTo walks up the
 * parent chain.
 */
#include "TextFieldFocus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace devices::input {

bool editsText(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return false;
}

bool belongsTo(const QWidget *widget, const QWidget *window)
{
    // A null widget gives false; the window itself counts as belonging to itself.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

} // namespace devices::input
