/*
 * Marks a keyboard button as being in edit mode with a navy frame drawn just inside its edges. The
 * frame is a child QFrame found again by its object name, so repeated calls reuse one frame.
 * Leaving edit mode only hides it.
 */
#include "EditModeKeyboardButton.h"

#include <QAbstractButton>
#include <QFrame>

namespace customers {
namespace {

constexpr int kInset = 3;
constexpr int kBorderWidth = 2;

QFrame *innerBorder(QAbstractButton *button)
{
    // Only direct children are searched, so a frame with the same name deeper inside the button is
    // not reused.
    if (auto *border = button->findChild<QFrame *>(QStringLiteral("innerBorder"), Qt::FindDirectChildrenOnly))
        return border;
    auto *border = new QFrame(button);
    border->setObjectName(QStringLiteral("innerBorder"));
    // Existing comment aside, the frame covers most of the button, so without this attribute it
    // would swallow the clicks.
    border->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the button
    border->setStyleSheet(QStringLiteral("QFrame#innerBorder { border: %1px solid #000080; background: transparent; }")
                              .arg(kBorderWidth));
    return border;
}

} // namespace

void showEditModeOnKeyboardButton(QAbstractButton *button, bool editMode)
{
    if (!button)
        return;
    if (!editMode) {
        if (auto *border = button->findChild<QFrame *>(QStringLiteral("innerBorder"), Qt::FindDirectChildrenOnly))
            border->hide();
        return;
    }
    // Edit mode enables the button; leaving edit mode does not disable it again.
    button->setEnabled(true);
    QFrame *border = innerBorder(button);
    // The frame is inset 3 pixels on each side, so on a 100×40 button it covers 94×34 from (3,3);
    // the geometry is set on every call so it follows a resized button.
    border->setGeometry(button->rect().adjusted(kInset, kInset, -kInset, -kInset));
    border->show();
    border->raise();
}

} // namespace customers
