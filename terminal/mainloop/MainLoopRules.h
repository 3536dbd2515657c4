#pragma once

#include <ProjectGroups.h>

#include <string_view>
#include <vector>

namespace terminal::mainloop {

// The projects whose main loop differs, in one table (MainLoopRules.cpp).
struct MainLoopRule {
    std::string_view projectCode;
    bool neverSlidesDown = false;       // the window stays up; a cancel resets in place
    bool secondBrandImage = false;      // second brand image shown and faded in
    bool fadesOutCasinoImage = false;   // casino image faded out when the window slides down
    bool alwaysMonitorZero = false;     // slides up on monitor 0 whatever the settings say
    bool noImageButton = false;         // no logo button although a 65-series project
    bool navyBirthAndMobile = false;    // reset colours the birth date and mobile fields navy
    bool cardPrinterKeyB = false;       // key B of the service gesture makes the card printer the default
};

// The row of the project, or a row with every exception off.
const MainLoopRule &mainLoopRule(std::string_view projectCode);

// The project codes this table names (for the project index).
std::vector<std::string_view> mainLoopRuleCodes();

// The 65-series test, for the main loop's callers.
using projects::isSixtyFiveSeries;

// The image button (idle-screen logo) is offered only to 65-series projects without an exception.
bool offersImageButton(std::string_view projectCode);

// The card printer that key B of the service gesture makes the default printer on project 130411.
inline constexpr char16_t kGestureCardPrinter[] = u"Zebra ZXP Series 1 USB Card Printer";

} // namespace terminal::mainloop
