#pragma once

#include "Store.h"

#include <string>

namespace central {

// The demo projects of the special booking dialogs and the mails: the bakery with its bonus
// (090404) and the fuel station of the 65-series (650106) with the points counter and the
// welcome mail. Part of seedDemoData.
void seedDialogDemoData(Store &store, const std::string &today);

} // namespace central
