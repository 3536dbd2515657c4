#pragma once

#include "RunningCentral.h"

#include <TokenDecoder.h>

#include <vector>

namespace central::testing {

// The bookings the running service recorded, oldest first, read back from their request tokens
// (the caller links central_core).
std::vector<BookingBlock> recordedBookings(const RunningCentral &central);

// A card's balance as the running service keeps it; -1 for a card it does not know.
long long cardBalance(const RunningCentral &central, long long card);

// Blocks or frees a card at the running service, as its operator would.
void setCardBlocked(const RunningCentral &central, long long card, bool blocked);

} // namespace central::testing
