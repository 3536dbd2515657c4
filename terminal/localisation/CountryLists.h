#pragma once

#include <QStringList>

namespace terminal {

// Country names of the country field in a language, sorted for that language; an unknown id
// gives the English list. The defaults the customer view preselects ("Nederland", "België",
// "Suriname" in Dutch; "Belgium", "Belgien", "Belgique" and "Surinam" elsewhere) are in the lists.
QStringList countryList(int language);

} // namespace terminal
