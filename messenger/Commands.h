#pragma once

#include <string>
#include <string_view>

namespace messenger {

// The texts the terminal and the camera reader exchange (exact, case-sensitive). Any other text
// from the reader is a decoded barcode or QR code.
enum class Command { None, StartCamera, Started, ShowCamera, HideCamera, StopCamera, KillCamera };

inline constexpr std::string_view kStartCamera = "strtCam";
inline constexpr std::string_view kStarted = "startOk";
inline constexpr std::string_view kShowCamera = "showCam";
inline constexpr std::string_view kHideCamera = "hideCam";
inline constexpr std::string_view kStopCamera = "stopCam";
inline constexpr std::string_view kKillCamera = "killCam";

// The command a text names; None for any other text.
Command commandOf(std::string_view text);
std::string_view commandText(Command command);

// What the camera reader does with a text it receives, in this order: send `reply` (when not
// empty) to the sender, then carry out `action`; a text that is no command shows `unknownMessage`.
enum class ReaderAction { None, StartCamera, StopCamera, HideWindow, ShowWindow, StopCameraAndEnd, ShowUnknown };
struct ReaderStep {
    std::string_view reply;
    ReaderAction action = ReaderAction::None;
    std::string unknownMessage;
};
ReaderStep readerStepFor(std::string_view text);

} // namespace messenger
