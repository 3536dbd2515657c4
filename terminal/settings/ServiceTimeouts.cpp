/*
 * Reads the four time-out keys of the service section through a table of member pointers. Each
 * default is kept unless the file gives a value inside that key's range.
 */
#include "ServiceTimeouts.h"

#include "SettingsFile.h"

#include <ReplyList.h>

#include <string_view>

namespace terminal {
namespace {

struct TimeoutKey {
    std::string_view key;
    long ServiceTimeouts::*field;
    // Both bounds are inclusive, in milliseconds.
    long minMs;
    long maxMs;
};

// Below a second no service answers; the error report holds the screen, so it stays short.
constexpr TimeoutKey kTimeoutKeys[] = {
    {"SettingsTimeout", &ServiceTimeouts::settingsMs, 1000, 600000},
    {"LookupTimeout", &ServiceTimeouts::lookupMs, 1000, 600000},
    {"BookingTimeout", &ServiceTimeouts::bookingMs, 1000, 600000},
    {"ReportTimeout", &ServiceTimeouts::reportMs, 1000, 30000},
};

} // namespace

ServiceTimeouts readServiceTimeouts(const SettingsFile &file)
{
    ServiceTimeouts timeouts;
    for (const TimeoutKey &k : kTimeoutKeys) {
        // The fallback of -1 lies below every minimum, so missing or non-numeric values keep the
        // default. For example, ReportTimeout=60000 exceeds 30000 and is ignored.
        const long value =
            protocol::toIntDefault(file.iniValue(kServiceTimeoutsSection, k.key).value_or(std::string()), -1);
        if (value >= k.minMs && value <= k.maxMs)
            timeouts.*k.field = value;
    }
    return timeouts;
}

} // namespace terminal
