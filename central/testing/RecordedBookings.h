#pragma once

#include "RunningCentral.h"

#include <TokenDecoder.h>

#include <vector>

namespace central::testing {

// The bookings the running service recorded, oldest first, read back from their request tokens
// (the caller links central_core).
std::vector<BookingBlock> recordedBookings(const RunningCentral &central);

} // namespace central::testing
