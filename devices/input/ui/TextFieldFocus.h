#pragma once

class QWidget;

namespace devices::input {

// The widget takes typed text: an editable line, text or number field, or an editable list.
bool editsText(const QWidget *widget);

} // namespace devices::input
