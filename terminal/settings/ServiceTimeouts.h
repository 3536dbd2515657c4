#pragma once

#include <ErrorReport.h>

namespace terminal {

class SettingsFile;

// How long each kind of service call may take as a whole, in milliseconds: the [Service] section
// of Settings/Settings.ini. A call that runs out has no reply; none freezes the terminal for good.
struct ServiceTimeouts {
    long settingsMs = 30000; // SettingsTimeout: the connectivity test and the settings call at start-up
    long lookupMs = 15000;   // LookupTimeout: the card lookup
    long bookingMs = 30000;  // BookingTimeout: bookings and visits
    long reportMs = protocol::kErrorReportTimeoutMs; // ReportTimeout: the error report (holds the screen)
};

inline constexpr char kServiceTimeoutsSection[] = "Service";

// The four keys; a missing key, a value that is no number or one outside the key's range reads as
// the default.
ServiceTimeouts readServiceTimeouts(const SettingsFile &file);

} // namespace terminal
