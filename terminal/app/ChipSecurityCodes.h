#pragma once

#include <IniFile.h>

#include <string>
#include <string_view>

namespace terminal {

// The card security code a chip card booking presents, by project. The codes are configuration
// of the installation, kept in Settings/Deployment.ini under [ChipSecurity]:
//   <project code>=<code>  the project's own code
//   Shared=<code>          every project whose code begins with "10", "70" or "75"
//   Default=<code>         every other project
// A code is six hexadecimal digits; anything else counts as absent. No code: an empty text.
// The codes are never traced or shown.
std::string chipSecurityCode(const protocol::IniFile &deployment, std::string_view projectCode);

} // namespace terminal
