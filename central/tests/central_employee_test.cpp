#include "Employees.h"

#include <gtest/gtest.h>

namespace {

using central::EmployeeLoginCandidate;

std::vector<std::pair<long long, std::string>> readings(std::string_view id)
{
    std::vector<std::pair<long long, std::string>> found;
    if (const auto request = central::parseEmployeeLoginId(id))
        for (const EmployeeLoginCandidate &c : request->candidates)
            found.emplace_back(c.number, c.pin);
    return found;
}

TEST(EmployeeLoginId, EveryWayTheNumberMayEnd)
{
    using R = std::vector<std::pair<long long, std::string>>;
    EXPECT_EQ(readings("2201000000420007"), (R{{42, "0007"}}));
    // Employee 42 with PIN 12345 is never read as employee 421 with PIN 2345: a number of more
    // than six digits is not filled with "0".
    EXPECT_EQ(readings("22010000004212345"), (R{{42, "12345"}}));
    EXPECT_EQ(readings("2201001234567123456"),
              (R{{123456, "7123456"}, {1234567, "123456"}, {12345671, "23456"}, {123456712, "3456"}}));
    // Letters end the number; a PIN may hold anything.
    EXPECT_EQ(readings("2201000000421a2b"), (R{{42, "1a2b"}}));
    EXPECT_EQ(readings("22010000004a12345"), R{});
    EXPECT_EQ(readings("220100000042000"), R{});                        // too short for a PIN
    EXPECT_EQ(readings("220100" + std::string(40, '1')), R{});          // longer than any id
    ASSERT_TRUE(central::parseEmployeeLoginId("6501010000550001"));
    EXPECT_EQ(central::parseEmployeeLoginId("6501010000550001")->project, "650101");
}

} // namespace
