// The card security codes of chip-card bookings as a delivered installation configures them.
#include "ChipSecurityCodes.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(ChipSecurityCodes, OwnCodeThenSharedPrefixesThenDefault)
{
    const protocol::IniFile file = protocol::IniFile::parse("[Service]\nHost=x\n[ChipSecurity]\n090130=A1B2C3\n"
                                                            "Shared=D4E5F6\nDefault=0a0b0c\n101216=123456\n");
    struct Case {
        const char *project;
        const char *code;
    };
    const Case cases[] = {
        {"090130", "A1B2C3"}, // the project's own code
        {"101216", "123456"}, // an own code wins over the shared one
        {"100298", "D4E5F6"}, {"700001", "D4E5F6"}, {"750102", "D4E5F6"},
        {"120212", "0a0b0c"}, {"071000", "0a0b0c"}, {"", "0a0b0c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chipSecurityCode(file, c.project), c.code) << c.project;
}

TEST(ChipSecurityCodes, AbsentOrMalformedCodesGiveNone)
{
    EXPECT_EQ(chipSecurityCode(protocol::IniFile::parse("[Service]\nHost=x\n"), "090130"), "");
    // Not six hexadecimal digits: no code, and no fall-back to another entry.
    const protocol::IniFile file =
        protocol::IniFile::parse("[ChipSecurity]\n090130=A1B2C\n090131=A1B2C3D\n090132=G1B2C3\nDefault=\n");
    for (const char *project : {"090130", "090131", "090132", "120212"})
        EXPECT_EQ(chipSecurityCode(file, project), "") << project;
    // A code in another section does not count.
    EXPECT_EQ(chipSecurityCode(protocol::IniFile::parse("[Other]\nDefault=A1B2C3\n"), "120212"), "");
}

} // namespace
} // namespace terminal
