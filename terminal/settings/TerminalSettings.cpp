/*
 * Entrance mode: the trimmed programtype equals "entrance" ignoring case.
 */
#include "TerminalSettings.h"

namespace terminal {

bool TerminalSettings::isEntrance() const
{
    return programtype.trimmed().compare(QLatin1String("entrance"), Qt::CaseInsensitive) == 0;
}

} // namespace terminal
