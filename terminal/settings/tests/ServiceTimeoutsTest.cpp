/*
 * Checks readServiceTimeouts, which takes four millisecond limits from the [Service] section of
 * the settings file. It falls back to a key's default on its own whenever that key is missing, not
 * a number or out of range. timeoutsOf writes a file with both codes followed by the given section
 * text, then reads it. The second test shows that loadLocalSettings copies the limits into the
 * settings record.
 */
#include "LoadSettings.h"
#include "ServiceTimeouts.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using testing::ProgramFolderFixture;

ServiceTimeouts timeoutsOf(const ProgramFolderFixture &folder, const std::string &serviceSection)
{
    folder.writeSettings("ProjectCode=121024\r\nTerminalCode=SHOP00001\r\n" + serviceSection);
    return readServiceTimeouts(SettingsFile(ProgramFolder(folder.root()).settingsFile()));
}

TEST(ServiceTimeouts, ReadWithDefaultsAndRanges)
{
    const ServiceTimeouts defaults;
    EXPECT_EQ(defaults.settingsMs, 30000);
    EXPECT_EQ(defaults.lookupMs, 15000);
    EXPECT_EQ(defaults.bookingMs, 30000);
    EXPECT_EQ(defaults.reportMs, 5000);

    struct Case {
        std::string lines;
        ServiceTimeouts expected;
    };
    // Expected values are in the order settings, lookup, booking, report.
    const Case cases[] = {
        {"", defaults},
        {"[Service]\r\nSettingsTimeout=45000\r\nLookupTimeout=8000\r\nBookingTimeout=60000\r\nReportTimeout=3000\r\n",
         {45000, 8000, 60000, 3000}},
        // The limits of each range.
        {"[Service]\r\nLookupTimeout=1000\r\nBookingTimeout=600000\r\nReportTimeout=30000\r\n", {30000, 1000, 600000, 30000}},
        // Seconds written by mistake, too long, negative, no number: the default.
        {"[Service]\r\nLookupTimeout=15\r\nBookingTimeout=600001\r\nSettingsTimeout=-1\r\nReportTimeout=soon\r\n", defaults},
        // The report holds the screen: a minute is too long for it.
        {"[Service]\r\nReportTimeout=60000\r\n", defaults},
        // Only the [Service] section counts; another section's key of the same name does not.
        {"[Input]\r\nLookupTimeout=2000\r\n", defaults},
    };
    for (const Case &c : cases) {
        // A fresh folder per case, so no case reads an earlier case's file.
        ProgramFolderFixture folder;
        const ServiceTimeouts read = timeoutsOf(folder, c.lines);
        EXPECT_EQ(read.settingsMs, c.expected.settingsMs) << c.lines;
        EXPECT_EQ(read.lookupMs, c.expected.lookupMs) << c.lines;
        EXPECT_EQ(read.bookingMs, c.expected.bookingMs) << c.lines;
        EXPECT_EQ(read.reportMs, c.expected.reportMs) << c.lines;
    }
}

TEST(ServiceTimeouts, LandInTheSettingsRecord)
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\r\nTerminalCode=SHOP00001\r\n[Service]\r\nBookingTimeout=20000\r\n");
    const SettingsEnvironment env{ProgramFolder(folder.root()), testing::testScrambler()};
    // Only the local reading is exercised here, with an environment that sets no transport or
    // host.
    const LoadSettingsResult local =
        loadLocalSettings(SettingsFile(ProgramFolder(folder.root()).settingsFile()), {}, env, false);
    EXPECT_EQ(local.settings.serviceTimeouts.bookingMs, 20000);
    // Only BookingTimeout was written, so lookup keeps its 15000 default.
    EXPECT_EQ(local.settings.serviceTimeouts.lookupMs, 15000);
}

} // namespace
} // namespace terminal
