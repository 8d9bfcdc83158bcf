// The waits of "Reconnect Automatically" and what the login window says meanwhile.
#include <gtest/gtest.h>

#include "login/ReconnectRules.h"

namespace gr {
namespace {

TEST(ReconnectRules, WaitsGrowToAMinuteAndStopAfterTheLastTry) {
    const int expected[] = {2, 4, 8, 16, 30, 60, 60, 60, 60, 60};
    for (int n = 1; n <= kMaxReconnectTries; ++n)
        EXPECT_EQ(expected[n - 1], ReconnectDelaySeconds(n).value_or(-1)) << n;
    EXPECT_FALSE(ReconnectDelaySeconds(0));
    EXPECT_FALSE(ReconnectDelaySeconds(kMaxReconnectTries + 1));
    EXPECT_EQ("Connection lost. Try 3 of 10 in 8 s.", ReconnectStatus(3, 8));
}

} // namespace
} // namespace gr
