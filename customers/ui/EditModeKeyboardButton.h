#pragma once

class QAbstractButton;

namespace customers {

// The main window's keyboard button while the customer panel is in edit mode: enabled, with a
// navy frame inside its edge ("innerBorder"); out of edit mode the frame goes and the button
// keeps its state.
void showEditModeOnKeyboardButton(QAbstractButton *button, bool editMode);

} // namespace customers
