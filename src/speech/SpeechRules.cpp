#include "speech/SpeechRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "text/CallRules.h"
#include "text/TextMarkup.h"

namespace gr {

namespace {
constexpr std::array<SpeechRule, 8> kRules = {{
    // kind               chat only  held          starts a room
    {LineKind::Direct, true, Hold::Never, false},
    {LineKind::Talk, true, Hold::Skip, false},
    {LineKind::System, true, Hold::Skip, false},
    {LineKind::RoomName, false, Hold::Room, true},
    {LineKind::Room, false, Hold::Room, false},
    {LineKind::Combat, false, Hold::Skip, false},
    {LineKind::Status, true, Hold::Newest, false},
    {LineKind::Other, false, Hold::Skip, false},
}};

// Phrases of a fight, as game servers write them.
constexpr std::array<std::string_view, 16> kCombatPhrases = {
    "You hit ",     " hits you",   " strikes you", "You strike ", "You miss ", " misses you",
    " attacks you", "You attack ", " flees",       " dies",       " is slain", "You kill ",
    " bites you",   " claws you",  " wounds you",  "You are hit"};

// A room's heading is a few words; a longer line is a size change of another kind.
constexpr std::size_t kMaxHeadingBytes = 120;
// A heading's size is above the text size a line has without one.
constexpr int kOrdinarySize = kDefaultTextSize;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The text to say: line breaks become blanks, and a very long line is cut at a blank near the bound.
std::string Speakable(std::string_view text, std::size_t limit) {
    text = Trimmed(text);
    if (text.size() > limit) {
        const std::size_t blank = text.rfind(' ', limit);
        text = text.substr(0, blank == std::string_view::npos || blank < limit / 2 ? limit : blank);
    }
    std::string said(text);
    std::replace(said.begin(), said.end(), '\n', ' ');
    std::replace(said.begin(), said.end(), '\r', ' ');
    return said;
}
} // namespace

const SpeechRule& RuleFor(LineKind kind) {
    for (const SpeechRule& rule : kRules)
        if (rule.Kind == kind) return rule;
    return kRules.back();
}

bool IsHeading(std::string_view markup) {
    const std::size_t open = markup.find('{');
    if (open == std::string_view::npos) return false;
    std::string_view rest = markup.substr(open + 1);
    rest = rest.substr(0, rest.find('}')); // the first segment only
    bool tag = true;
    while (true) {
        const std::size_t next = rest.find('{');
        const std::string_view piece = rest.substr(0, next);
        if (tag) {
            if (piece.size() >= 2 && piece.size() <= 4 && piece[0] == 's' &&
                std::all_of(piece.begin() + 1, piece.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
                int size = 0;
                for (char c : piece.substr(1))
                    size = size * 10 + (c - '0');
                if (size > kOrdinarySize) return true;
            }
        } else if (!piece.empty()) {
            return false; // text came first
        }
        if (next == std::string_view::npos) return false;
        rest.remove_prefix(next + 1);
        tag = !tag;
    }
}

bool IsCombatLine(std::string_view shown) {
    return std::any_of(kCombatPhrases.begin(), kCombatPhrases.end(), [shown](std::string_view phrase) {
        return shown.find(phrase) != std::string_view::npos;
    });
}

LineKind LineClassifier::Classify(const DrawnText& line, std::string_view character) {
    const std::string_view shown = Trimmed(line.Shown);
    LineKind kind = LineKind::Other;
    if (line.OwnLine)
        kind = LineKind::System;
    else if (CallFor(shown, character))
        kind = LineKind::Direct;
    else if (IsChatLine(shown))
        kind = LineKind::Talk;
    else if (IsHeading(line.Markup) && !shown.empty() && shown.size() <= kMaxHeadingBytes)
        kind = LineKind::RoomName;
    else if (IsCombatLine(shown))
        kind = LineKind::Combat;
    else if (inRoom)
        kind = LineKind::Room;
    if (kind == LineKind::RoomName) roomName = Speakable(shown, kMaxHeadingBytes);
    // An empty line changes nothing; any other line of another kind ends the room's description.
    if (!shown.empty()) inRoom = kind == LineKind::RoomName || kind == LineKind::Room;
    return kind;
}

std::size_t SpeechQueue::CountHeld(Hold held) const {
    return std::size_t(
        std::count_if(entries.begin(), entries.end(), [held](const Entry& e) { return e.Held == held; }));
}

void SpeechQueue::DropOldest(Hold held) {
    const auto oldest =
        std::find_if(entries.begin(), entries.end(), [held](const Entry& e) { return e.Held == held; });
    if (oldest == entries.end()) return;
    entries.erase(oldest);
    ++skipped;
}

bool SpeechQueue::Push(std::string_view text, LineKind kind) {
    const SpeechRule& rule = RuleFor(kind);
    std::string said = Speakable(text, kMaxSpokenBytes);
    if (said.empty() && !rule.StartsRoom) return false;
    if (rule.StartsRoom) {
        // What the old room still had to say is of no use now; pages, tells and the newest status stay.
        std::erase_if(entries,
                      [](const Entry& e) { return e.Held != Hold::Never && e.Held != Hold::Newest; });
        skipped = 0;
    }
    if (rule.Held == Hold::Newest)
        std::erase_if(entries, [](const Entry& e) { return e.Held == Hold::Newest; });
    if (!said.empty()) entries.push_back({std::move(said), rule.Held, kind == LineKind::RoomName});
    switch (rule.Held) {
    case Hold::Skip:
        if (CountHeld(Hold::Skip) > kMaxWaiting) {
            // Go on from the newest: every older line that may be skipped is.
            const std::size_t before = entries.size();
            const Entry newest = entries.back();
            entries.pop_back();
            std::erase_if(entries, [](const Entry& e) { return e.Held == Hold::Skip; });
            skipped += before - 1 - entries.size();
            entries.push_back(newest);
        }
        break;
    case Hold::Never:
        if (CountHeld(Hold::Never) > kMaxNeverSkipped) DropOldest(Hold::Never);
        break;
    case Hold::Room:
        if (CountHeld(Hold::Room) > kMaxRoomLines) {
            // The room's name stays; its oldest line of description goes.
            const auto oldest = std::find_if(entries.begin(), entries.end(),
                                             [](const Entry& e) { return e.Held == Hold::Room && !e.Name; });
            if (oldest != entries.end()) {
                entries.erase(oldest);
                ++skipped;
            }
        }
        break;
    case Hold::Newest:
        break;
    }
    return rule.StartsRoom;
}

void SpeechQueue::PushFront(std::string_view text) {
    std::string said = Speakable(text, kMaxSpokenBytes);
    if (!said.empty()) entries.push_front({std::move(said), Hold::Never});
}

std::optional<SpeechQueue::Utterance> SpeechQueue::Next() {
    // The count of what was skipped comes before the line it was skipped for; a page that waited from
    // before the skip, and a room's name and description, are said first.
    if (skipped > 0 && (entries.empty() || entries.front().Held == Hold::Skip))
        return Utterance{SkippedText(std::exchange(skipped, 0)), Hold::Skip};
    if (entries.empty()) return std::nullopt;
    Entry front = std::move(entries.front());
    entries.pop_front();
    return Utterance{std::move(front.Text), front.Held};
}

void SpeechQueue::Clear() {
    entries.clear();
    skipped = 0;
}

std::string SkippedText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " more line" : " more lines");
}

void RecentLines::Add(std::string_view shown) {
    std::string line = Speakable(shown, SpeechQueue::kMaxSpokenBytes);
    if (line.empty()) return;
    lines.push_front(std::move(line));
    if (lines.size() > kKept) lines.pop_back();
}

std::optional<std::string> RecentLines::Recent(std::size_t n) const {
    if (n == 0 || n > lines.size()) return std::nullopt;
    return lines[n - 1];
}

std::string Whereabouts(std::string_view room, const std::vector<std::string>& around,
                        const std::vector<std::string>& readings) {
    std::string said = room.empty() ? std::string("Somewhere unnamed") : std::string(room);
    said += ". ";
    if (around.empty()) {
        said += "Nothing around you.";
    } else {
        said += "Around you: ";
        for (std::size_t i = 0; i < around.size(); ++i)
            said += (i ? ", " : "") + around[i];
        said += '.';
    }
    for (const std::string& reading : readings)
        if (!reading.empty()) said += " " + reading + ".";
    return said;
}

} // namespace gr
