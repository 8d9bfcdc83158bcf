#pragma once
// Completing names in the input line: Tab completes the word before the cursor from the names this session
// has seen (players who spoke or paged, players a "/who" listed, the room's objects), most recently seen
// first and without regard to letter case; a second Tab offers the next candidate, Shift+Tab the one
// before; any other key keeps the choice. The list is bounded, its oldest names go first.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

class NameCompletion {
  public:
    static constexpr std::size_t kMaxNames = 256;
    static constexpr std::size_t kMaxNameBytes = 64; // longer "names" are not names

    // A name was seen now: it moves to the front (one entry per name, whatever its case).
    void Seen(std::string_view name);
    // The names that start with prefix, whatever the case, most recent first.
    std::vector<std::string> Candidates(std::string_view prefix) const;

    struct Completed {
        std::string Line;
        std::size_t Cursor = 0;
    };
    // Tab (or Shift+Tab: backwards) with the line and the cursor (a byte offset) as they are. The first
    // press completes the word before the cursor with the first candidate (the last, backwards); the next
    // presses, while the line is as the last one left it, cycle through the candidates. Nothing when there
    // is no word before the cursor or no name starts with it.
    std::optional<Completed> Complete(std::string_view line, std::size_t cursor, bool backwards);
    // Any other key: the choice stays and the next Tab starts anew.
    void Reset() { cycle.reset(); }

    const std::deque<std::string>& Names() const { return names; }

  private:
    struct Cycle {
        std::string Head, Tail; // the line before the word and after the cursor
        std::vector<std::string> Matches;
        std::size_t Index = 0;
        std::string Line; // the line as the last completion left it
        std::size_t Cursor = 0;
    };
    Completed Show(Cycle& c) const;

    std::deque<std::string> names; // most recent first
    std::optional<Cycle> cycle;
};

// A line of a "/who" answer that lists a player: "Name - where they are". The name, or nothing.
std::optional<std::string> WhoListed(std::string_view line);

} // namespace gr
