// The guessing limit on a clock of the test's own.
#include "GuessLimit.h"

#include <gtest/gtest.h>

using central::GuessLimit;
using namespace std::chrono_literals;

namespace {

class GuessLimitTest : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    // The clock is the lambda reading now, so the tests move time by adding to that field. By the
    // checks below, the rules let two failures pass, then lock for 1 s, doubling up to 8 s, forget
    // failures an hour old and hold four keys.
    GuessLimit limit{GuessLimit::Rules{2, 1000ms, 8000ms, 3600s, 4}, [this] { return now; }};
};

TEST_F(GuessLimitTest, delaysDoubleAfterTheFreeFailuresUpToTheCap)
{
    const struct {
        std::chrono::milliseconds lockedFor;
    } afterFailure[] = {{0ms}, {0ms}, {1000ms}, {2000ms}, {4000ms}, {8000ms}, {8000ms}};
    for (const auto &expected : afterFailure) {
        limit.failed({"employee"});
        if (expected.lockedFor == 0ms) {
            EXPECT_FALSE(limit.locked({"employee"}));
            continue;
        }
        // One millisecond short of the delay the key is still locked, and at the full delay it is
        // free. Time moves on between failures, yet the delays keep doubling.
        now += expected.lockedFor - 1ms;
        EXPECT_TRUE(limit.locked({"employee"})) << expected.lockedFor.count();
        now += 1ms;
        EXPECT_FALSE(limit.locked({"employee"})) << expected.lockedFor.count();
    }
}

TEST_F(GuessLimitTest, keysAreSeparateAndASuccessClearsOnlyItsOwn)
{
    for (int i = 0; i < 3; ++i)
        limit.failed({"employee 1", "client A"});
    EXPECT_TRUE(limit.locked({"employee 1"}));
    EXPECT_TRUE(limit.locked({"employee 2", "client A"})) << "any locked key locks the try";
    EXPECT_FALSE(limit.locked({"employee 2", "client B"}));
    limit.succeeded({"employee 1"});
    EXPECT_FALSE(limit.locked({"employee 1"}));
    EXPECT_TRUE(limit.locked({"client A"}));
}

TEST_F(GuessLimitTest, oldFailuresAreForgottenAndTheKeysStayBounded)
{
    limit.failed({"employee"});
    limit.failed({"employee"});
    // An hour later both earlier failures are forgotten, so this failure counts as the first. Had
    // they been kept, it would be the third and would lock.
    now += 3600s;
    limit.failed({"employee"});
    EXPECT_FALSE(limit.locked({"employee"})) << "the earlier failures were an hour ago";

    // Four keys at most: new ones push out the stalest, whose count starts afresh.
    limit.failed({"x"});
    limit.failed({"x"});
    for (const char *key : {"a", "b", "c", "d"}) {
        now += 1s;
        limit.failed({key});
    }
    // Both employee and x were last touched at the same moment, so c and d push both out. This
    // failure of x then counts as its first.
    limit.failed({"x"});
    EXPECT_FALSE(limit.locked({"x"})) << "x was the stalest key and was dropped";
}

} // namespace
