/*
 * Turns a reconnect try number into its wait and its status line; a try outside
 * 1..kMaxReconnectTries gets no delay.
 */
#include "login/ReconnectRules.h"

#include <array>

namespace gr {

std::optional<int> ReconnectDelaySeconds(int tryNumber) {
    static constexpr std::array<int, 5> kFirst = {2, 4, 8, 16, 30};
    if (tryNumber < 1 || tryNumber > kMaxReconnectTries) return std::nullopt;
    // Try 3 gives kFirst[2], 8 seconds; tries 6 to 10 all give 60.
    return tryNumber <= int(kFirst.size()) ? kFirst[std::size_t(tryNumber - 1)] : 60;
}

std::string ReconnectStatus(int tryNumber, int secondsLeft) {
    return "Connection lost. Try " + std::to_string(tryNumber) + " of " + std::to_string(kMaxReconnectTries) +
           " in " + std::to_string(secondsLeft) + " s.";
}

} // namespace gr
