#pragma once

#include "Stamps.h"
#include "Store.h"

namespace central {

// Creates the demo projects, terminals, customers and cards (listed in README.md) when the
// database holds no project yet. Returns true when it created them. Expiry dates are counted
// from `today` so that the fresh gift card stays valid and the expired one stays expired.
bool seedDemoData(Store &store, const protocol::Timestamp &today);

// The gift card, card transfer and voucher rows (DemoDataGift.cpp); part of seedDemoData.
void seedGiftDemoData(Store &store, const protocol::Timestamp &today);

} // namespace central
