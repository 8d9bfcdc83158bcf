#pragma once
// Which lines of the game text call the player back to the game: a page ("Brynn pages you, ..."), a tell
// ("Brynn tells you, ...") or a chat line that holds the character's name as a word, whatever its case.
// The player's own lines never do. What a desktop notification shows of it: who called (the line up to its
// verb) and what they said, both bounded and plain text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gr {

constexpr std::size_t kMaxCallSummaryBytes = 80;
constexpr std::size_t kMaxCallBodyBytes = 240;

struct Call {
    std::string Summary; // "Brynn pages you", "[Trade] Corwen"
    std::string Body;    // "\"come to the square\""
};

std::optional<Call> CallFor(std::string_view shown, std::string_view character);

// A notification's body may be read as markup by the desktop: "&", "<" and ">" are escaped, so that the
// text shows as it was written.
std::string AsNotificationText(std::string_view text);

} // namespace gr
