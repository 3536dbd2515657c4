/*
 * Day and month are written unpadded; year, hour and minute go through zeroFill at widths 4, 2 and
 * 2.
 */
#include "DateTimeFormats.h"

namespace terminal {

std::string shortDateLongTime(const protocol::Timestamp &moment)
{
    return std::to_string(moment.day) + "-" + std::to_string(moment.month) + "-" + protocol::zeroFill(moment.year, 4)
        + " " + protocol::zeroFill(moment.hour, 2) + ":" + protocol::zeroFill(moment.minute, 2);
}

} // namespace terminal
