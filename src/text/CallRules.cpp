/*
 * Decides from a chat line's speaker and text whether it calls the player, cuts it into a bounded
 * summary and body, and escapes text for notifications. Names are matched whatever their case.
 */
#include "text/CallRules.h"

#include <algorithm>
#include <cctype>

#include "core/BoundText.h"
#include "text/TextMarkup.h"

namespace gr {

namespace {
char Lower(char c) {
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// Apostrophe and hyphen count as word characters, so "Brynn's" or "Brynn-like" does not hold the
// word "Brynn".
bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '\'' || c == '-';
}

// Whether word stands in text as a word of its own, whatever the case.
bool HoldsWord(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        const std::string_view here = text.substr(at, word.size());
        if (!std::equal(here.begin(), here.end(), word.begin(),
                        [](char a, char b) { return Lower(a) == Lower(b); }))
            continue;
        const bool startsWord = at == 0 || !WordChar(text[at - 1]);
        const bool endsWord = at + word.size() == text.size() || !WordChar(text[at + word.size()]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.remove_suffix(1);
    return std::string(text);
}
} // namespace

std::optional<Call> CallFor(std::string_view shown, std::string_view character) {
    const auto speaker = ChatSpeaker(shown);
    if (!speaker) return std::nullopt;
    // With an empty character no speaker is taken as the player, and HoldsWord finds no name, so
    // only pages and tells call.
    std::string lowered(*speaker), me(character);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    std::transform(me.begin(), me.end(), me.begin(), Lower);
    if (!me.empty() && lowered == me) return std::nullopt; // the player's own words
    // The summary runs to the verb's comma (or the channel line's colon); the rest is what was said.
    const std::size_t at = shown.find(*speaker);
    // A line starting with '[' is cut at the colon after the speaker, any other at the comma; with
    // neither, head is the whole line and said is empty.
    const std::size_t cut = shown.find_first_of(shown.starts_with('[') ? ":" : ",", at + speaker->size());
    const std::string_view head = shown.substr(0, cut);
    const std::string_view said = cut == std::string_view::npos ? std::string_view() : shown.substr(cut + 1);
    // Pages and tells call whatever they say; other chat calls only when what was said holds the
    // character's name as a word.
    const bool direct = head.ends_with(" pages you") || head.ends_with(" tells you");
    if (!direct && !HoldsWord(said, character)) return std::nullopt;
    return Call{BoundText(Trimmed(head), kMaxCallSummaryBytes), BoundText(Trimmed(said), kMaxCallBodyBytes)};
}

std::string AsNotificationText(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace gr
