#pragma once

class QWidget;

namespace devices::input {

// The widget takes typed text: an editable line, text or number field, or an editable list.
bool editsText(const QWidget *widget);

// The widget lies on `window` or on one of its dialogs (whose parent it is).
bool belongsTo(const QWidget *widget, const QWidget *window);

} // namespace devices::input
