#pragma once

namespace framework {

// Results of modal windows and dialogs.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrNo = 7;

} // namespace framework
