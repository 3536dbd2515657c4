#pragma once

#include <QChar>

namespace terminal::mainloop {

// Typed characters the phone and mobile fields accept: digits, backspace, blank, full stop and
// delete. Keys that type nothing (arrows, Tab) are not characters and pass anyway.
bool phoneFieldAccepts(QChar typed);

} // namespace terminal::mainloop
