#pragma once

#include <TerminalSettings.h>

namespace terminal {

// Language ids. Languages 2 and 3 carry ten letters as ISO-8859-2 byte values (CodePage.h).
inline constexpr int kDutch = 0;
inline constexpr int kEnglish = 1;
inline constexpr int kCroatian = 2; // also Bosnian and Serbian shops
inline constexpr int kSlovenian = 3;
inline constexpr int kGerman = 4;
inline constexpr int kFrench = 5;
inline constexpr int kItalian = 6;

bool isKnownLanguage(int language);

// The process-wide current language id, read by every screen and message. Starts as English,
// the service's default, until the settings have been applied.
int LanguageId();
// Sets the current id as the settings decided it; an unknown id counts as English.
void setLanguageId(int language);

} // namespace terminal
