#pragma once
// "Reconnect Automatically": after a connection drops during play, the client tries again by itself, at
// growing intervals so that a server that is restarting is not hammered, and gives up after
// kMaxReconnectTries.
#include <optional>
#include <string>

namespace gr {

constexpr int kMaxReconnectTries = 10;

// The seconds to wait before try n (1 is the first): 2, 4, 8, 16, 30, then 60; nothing past the last try.
std::optional<int> ReconnectDelaySeconds(int tryNumber);

// What the login window says while it waits: "Connection lost. Try 3 of 10 in 8 s."
std::string ReconnectStatus(int tryNumber, int secondsLeft);

} // namespace gr
