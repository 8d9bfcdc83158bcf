/*
 * Keeps a bounded list of names, most recently seen first, and completes the word before the
 * cursor from it. Seen trims a name and moves it to the front. Candidates picks the names that
 * start with a prefix, ignoring case. Complete either starts a new Cycle over those candidates or,
 * when the line and cursor are exactly as the last completion left them, steps through the stored
 * Cycle. Show rebuilds the line from the cycle's head, chosen match and tail.
 */
#include "input/NameCompletion.h"

#include <algorithm>
#include <cctype>

namespace gr {

namespace {
// Equal length, then each byte compared through tolower; the cast to unsigned char keeps bytes
// above 127 from reaching tolower as negative values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

void NameCompletion::Seen(std::string_view name) {
    while (!name.empty() && Blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && Blank(name.back()))
        name.remove_suffix(1);
    // A name that was only blanks, or is longer than kMaxNameBytes once trimmed, is not kept.
    if (name.empty() || name.size() > kMaxNameBytes) return;
    // An entry that differs only in case is replaced by the new spelling: "bob" then "Bob" leaves
    // one entry, "Bob", at the front.
    const auto known = std::find_if(names.begin(), names.end(),
                                    [name](const std::string& n) { return SameLetters(n, name); });
    if (known != names.end()) names.erase(known);
    names.emplace_front(name);
    // Each call adds at most one name, so dropping one from the back keeps the list at kMaxNames.
    if (names.size() > kMaxNames) names.pop_back();
}

std::vector<std::string> NameCompletion::Candidates(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& n : names)
        if (n.size() >= prefix.size() && SameLetters(std::string_view(n).substr(0, prefix.size()), prefix))
            found.push_back(n);
    return found;
}

NameCompletion::Completed NameCompletion::Show(Cycle& c) const {
    // The line and cursor are stored back in the cycle, so the next Tab can recognise that nothing
    // changed since.
    c.Line = c.Head + c.Matches[c.Index] + c.Tail;
    // The cursor lands just after the inserted name: head "page " plus "Ann" gives 8.
    c.Cursor = c.Head.size() + c.Matches[c.Index].size();
    return {c.Line, c.Cursor};
}

std::optional<NameCompletion::Completed> NameCompletion::Complete(std::string_view line, std::size_t cursor,
                                                                  bool backwards) {
    cursor = std::min(cursor, line.size());
    if (cycle && cycle->Line == line && cycle->Cursor == cursor) {
        const std::size_t n = cycle->Matches.size();
        // Wraps both ways: with 3 matches, backwards from index 0 gives (0 + 3 - 1) % 3 = 2,
        // forwards from 2 gives 0. The count is never 0, because a cycle is only made with
        // matches.
        cycle->Index = backwards ? (cycle->Index + n - 1) % n : (cycle->Index + 1) % n;
        return Show(*cycle);
    }
    cycle.reset();
    std::size_t start = cursor;
    // The word runs back from the cursor to the last space or tab; what follows the cursor becomes
    // the tail and is left as it is.
    while (start > 0 && !Blank(line[start - 1]))
        --start;
    const std::string_view word = line.substr(start, cursor - start);
    if (word.empty()) return std::nullopt;
    std::vector<std::string> matches = Candidates(word);
    if (matches.empty()) return std::nullopt;
    Cycle c{
        std::string(line.substr(0, start)), std::string(line.substr(cursor)), std::move(matches), 0, {}, 0};
    // Backwards, the first press takes the last candidate, which is the least recently seen.
    if (backwards) c.Index = c.Matches.size() - 1;
    cycle = std::move(c);
    return Show(*cycle);
}

std::optional<std::string> WhoListed(std::string_view line) {
    const std::size_t dash = line.find(" - ");
    // Refused when there is no " - ", when it stands at the very start, or when the name before it
    // is longer than kMaxNameBytes: "Ann - Square" gives "Ann".
    if (dash == std::string_view::npos || dash == 0 || dash > NameCompletion::kMaxNameBytes)
        return std::nullopt;
    const std::string_view name = line.substr(0, dash);
    if (std::any_of(name.begin(), name.end(), Blank)) return std::nullopt;
    return std::string(name);
}

} // namespace gr
