#pragma once

#include "FaultMatrix.h"

namespace terminal::faultmatrix {

// One booking of 5,00 on a registered card by the terminal's real main window (offscreen),
// against a freshly seeded reference service behind a relay that puts `fault` on the line for
// the booking request. Afterwards the line is sound again and the window's timers run, so that
// anything sent late would show. Throws std::runtime_error when the terminal cannot get as far
// as the booking.
CaseResult bookUnder(const FaultCase &fault);

} // namespace terminal::faultmatrix
