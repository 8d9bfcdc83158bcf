#pragma once
// What of the game text is spoken, and when: every line drawn is sorted into a kind (talk, a page or tell,
// the client's own lines, the room's name and description, combat, the rest), and each kind has its rule:
// whether it is spoken while the player wants only chat and the client's own lines, whether it may be
// skipped when speech falls behind, and whether it starts a new room. Plain C++ over the text the player
// reads (wire bytes, no markup).
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

enum class LineKind {
    Direct,   // a page, a tell, or chat that calls the character by name
    Talk,     // someone speaking: says, shouts, a channel line
    System,   // the client's own lines
    RoomName, // the heading of a room the character entered
    Room,     // the room's description, up to the next line of another kind
    Combat,   // blows given and taken
    Status,   // a falling status value ("Hit points 12 of 40")
    Other,
};

// How a kind is held in the queue of what waits to be said.
enum class Hold {
    Never,  // never skipped (a page or tell)
    Room,   // kept until the next room comes, up to kMaxRoomLines
    Newest, // only the newest of its kind waits (a status value)
    Skip,   // skipped when too many lines wait
};

struct SpeechRule {
    LineKind Kind;
    bool SpokenWhenChatOnly; // "Announce Only Chat and System Lines" keeps it
    Hold Held;
    bool StartsRoom; // what still waits of the old room is dropped
};

const SpeechRule& RuleFor(LineKind kind);

// The parts of a drawn line that its kind is read from.
struct DrawnText {
    std::string_view Shown;  // the text as the player reads it (wire bytes)
    std::string_view Markup; // the line as the server sent it
    bool OwnLine = false;    // the client's own line (drawn in its green)
};

// Whether a line's markup makes it a heading: a size above the ordinary text size before its first text.
// Servers draw a room's name so; the player's own text size does not change what the server meant.
bool IsHeading(std::string_view markup);
// Whether a line tells of blows: "You hit the wolf for 4.", "The wolf strikes you for 2.".
bool IsCombatLine(std::string_view shown);

// Sorts the lines in the order they are drawn: a room's description runs from its heading to the first
// line of another kind. character is the name the player plays, for chat that calls them.
class LineClassifier {
  public:
    LineKind Classify(const DrawnText& line, std::string_view character);
    // The name of the room the character is in, as its heading said it; "" before the first.
    const std::string& RoomName() const { return roomName; }

  private:
    bool inRoom = false;
    std::string roomName;
};

// What waits to be said, in order. Speech never falls behind the game: when more than kMaxWaiting lines
// that may be skipped wait, all but the newest are dropped, and what is said next tells how many ("12 more
// lines"). Pages and tells are never skipped; a new room drops what still waits of the old one.
class SpeechQueue {
  public:
    static constexpr std::size_t kMaxWaiting = 4;
    // A server that sends nothing but pages or a room without end is still bounded: past these, the
    // oldest are counted among the skipped.
    static constexpr std::size_t kMaxNeverSkipped = 64;
    static constexpr std::size_t kMaxRoomLines = 16;
    // A line is spoken up to this many bytes; a longer one is cut (a screenful of text is read in a minute).
    static constexpr std::size_t kMaxSpokenBytes = 1000;

    // Adds a line; true when what is being said now belongs to the old room and should stop.
    bool Push(std::string_view text, LineKind kind);
    // Said before anything else waiting (a review key); never skipped.
    void PushFront(std::string_view text);
    struct Utterance {
        std::string Text;
        Hold Held = Hold::Skip;
    };
    // The next text to say, or nothing when nothing waits.
    std::optional<Utterance> Next();
    void Clear();
    std::size_t Waiting() const { return entries.size(); }
    std::size_t Skipped() const { return skipped; }

  private:
    struct Entry {
        std::string Text;
        Hold Held;
        bool Name = false; // a room's name, kept before its description
    };
    std::size_t CountHeld(Hold held) const;
    void DropOldest(Hold held);

    std::deque<Entry> entries;
    std::size_t skipped = 0;
};

// "12 more lines", "1 more line".
std::string SkippedText(std::size_t count);

// What the review keys say: the game's most recent lines, newest first, each bounded.
class RecentLines {
  public:
    static constexpr std::size_t kKept = 9;
    void Add(std::string_view shown);
    // The n-th most recent line (1 is the newest), or nothing.
    std::optional<std::string> Recent(std::size_t n) const;
    void Clear() { lines.clear(); }

  private:
    std::deque<std::string> lines; // newest first
};

// Alt+0: where the character is. "Lamplit Square. Around you: coin, lantern. Hit points 40 of 40, ...".
std::string Whereabouts(std::string_view room, const std::vector<std::string>& around,
                        const std::vector<std::string>& readings);

} // namespace gr
