/*
 * Plain rules the panels' keyboard control calls; none of them keeps state. A slot's context menu
 * is found by binding each offered action alone to the left button and asking the same command
 * rules the mouse uses; an action that yields no command is left out. Status readings join the
 * value's lines and read each "a/b" word of whole numbers as "a of b". FallingStatus compares only
 * the current parts of two such values.
 */
#include "panels/KeyboardRules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace gr {

namespace {
constexpr std::array<std::string_view, kMouseActions> kActionCaptions = {"Attack", "Look",  "Get", "Drop",
                                                                         "Use",    "Equip", "Doff"};
// The action numbers each kind of slot offers, in the menu's order.
constexpr std::array<int, 3> kRoomActions = {0, 1, 2};
// These are indexes into kActionCaptions: Look, Drop, Use and Equip.
constexpr std::array<int, 4> kInventoryActions = {1, 3, 4, 5};
// Look and Doff.
constexpr std::array<int, 2> kEquipmentActions = {1, 6};

// A fresh Bindings with only the left button set, so the rule sees exactly this one action.
Bindings LeftBoundTo(int action) {
    Bindings b;
    b.BindAction(true, action);
    return b;
}

// Each action whose command the given rule makes when the action is on the left button.
template <std::size_t N, typename Rule>
std::vector<SlotAction> ActionsBy(const std::array<int, N>& offered, Rule rule) {
    std::vector<SlotAction> actions;
    // Actions keep the order of the offered array.
    for (int action : offered)
        if (const auto command = rule(LeftBoundTo(action)))
            actions.push_back({std::string(ActionCaption(action)), *command});
    return actions;
}

// "current/maximum" when both are whole numbers (with thousands separators).
std::optional<std::pair<long long, long long>> Fraction(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // Commas are dropped before parsing, so "1,250" becomes 1250. Any other stray character fails,
    // because the parse must reach the end: "40x" and an empty side both give nothing.
    auto number = [](std::string_view digits) -> std::optional<long long> {
        std::string plain;
        for (char c : digits)
            if (c != ',') plain += c;
        long long value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
        return value;
    };
    // Only the first slash splits the text. "1/2/3" gives the maximum "2/3", which fails.
    const auto current = number(text.substr(0, slash));
    const auto maximum = number(text.substr(slash + 1));
    if (!current || !maximum) return std::nullopt;
    return std::pair{*current, *maximum};
}

std::string CaptionInWords(std::string_view caption) {
    if (caption == "HP/Max") return "Hit points";
    if (caption == "Magic/Max") return "Magic";
    return std::string(caption);
}
} // namespace

std::size_t MoveInList(std::size_t entry, std::size_t count, std::size_t pageSize, ListStep step) {
    // An empty list answers 0 whatever the step.
    if (count == 0) return 0;
    const std::size_t last = count - 1;
    // A page size of 0 counts as 1, so the page keys still move.
    const std::size_t page = std::max<std::size_t>(1, pageSize);
    // An entry past the end is clamped first. With count 5, entry 9 becomes 4, and Next then stays
    // at 4.
    entry = std::min(entry, last);
    switch (step) {
    case ListStep::Previous:
        return entry == 0 ? 0 : entry - 1;
    case ListStep::Next:
        return std::min(last, entry + 1);
    case ListStep::First:
        return 0;
    case ListStep::Last:
        return last;
    case ListStep::PageUp:
        // With page 5, entry 3 goes to 0 and entry 12 goes to 7.
        return entry < page ? 0 : entry - page;
    case ListStep::PageDown:
        return std::min(last, entry + page);
    }
    return entry;
}

std::size_t ScrollToShow(std::size_t first, std::size_t entry, std::size_t pageSize) {
    const std::size_t page = std::max<std::size_t>(1, pageSize);
    // With first 10 and page 5, entry 8 gives 8. Entry 17 gives 13, so that 17 is the last shown.
    // Entry 12 keeps 10.
    if (entry < first) return entry;
    if (entry >= first + page) return entry - page + 1;
    return first;
}

std::string SpellName(std::string_view spell, const Bindings& bindings) {
    std::string name = std::string(spell) + ", spell";
    // The left button's spell is SelectedSpellR and the right's is SelectedSpellB. An empty spell
    // never counts as bound.
    const bool left = !spell.empty() && bindings.SelectedSpellR == spell;
    const bool right = !spell.empty() && bindings.SelectedSpellB == spell;
    if (left && right)
        name += ", bound to both buttons";
    else if (left)
        name += ", bound to the left button";
    else if (right)
        name += ", bound to the right button";
    return name;
}

std::string StatusReading(std::string_view caption, std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR and LF become one space, so "\r\n" between two lines gives a single space and never a
        // leading one.
        if (text[i] == '\r' || text[i] == '\n') {
            if (!value.empty() && value.back() != ' ') value += ' ';
            continue;
        }
        value += text[i];
    }
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    // Each "a/b" word of whole numbers reads "a of b".
    std::string spoken;
    std::size_t start = 0;
    // The test uses <= so that the last word is still read after the final space.
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(' ', start), value.size());
        const std::string_view word = std::string_view(value).substr(start, end - start);
        if (!spoken.empty()) spoken += ' ';
        // "40/40" reads "40 of 40", and "1,250/2,000" reads "1,250 of 2,000", keeping its commas.
        // A word like "full" stays as it is.
        if (Fraction(word)) {
            const auto slash = word.find('/');
            spoken += std::string(word.substr(0, slash)) + " of " + std::string(word.substr(slash + 1));
        } else {
            spoken += word;
        }
        start = end + 1;
    }
    const std::string words = CaptionInWords(caption);
    // A caption that is empty gives just the value. An empty value gives just the caption's words.
    if (words.empty()) return spoken;
    if (spoken.empty()) return words;
    return words + " " + spoken;
}

std::optional<std::string> FallingStatus(std::string_view caption, std::string_view before,
                                         std::string_view now) {
    if (caption != "HP/Max" && caption != "Magic/Max" && caption != "Stamina") return std::nullopt;
    const auto was = Fraction(before);
    const auto is = Fraction(now);
    // The value must fall. "40/40" then "35/40" gives "Hit points 35 of 40". A value that is
    // equal, higher or not a fraction gives nothing.
    if (!was || !is || is->first >= was->first) return std::nullopt;
    return StatusReading(caption, now);
}

std::vector<SlotAction> RoomObjectActions(std::string_view caption, const Bindings& bindings) {
    std::vector<SlotAction> actions =
        ActionsBy(kRoomActions, [&](const Bindings& b) { return RoomObjectCommand(caption, b, true); });
    for (const std::string* spell : {&bindings.SelectedSpellR, &bindings.SelectedSpellB}) {
        // Empty bindings are skipped. When both buttons hold the same spell it is listed only
        // once.
        if (spell->empty() || (spell == &bindings.SelectedSpellB && *spell == bindings.SelectedSpellR))
            continue;
        // The spell is tried alone on the left button, as the actions are.
        Bindings b;
        b.BindSpell(true, *spell);
        if (const auto command = RoomObjectCommand(caption, b, true))
            actions.push_back({"Cast " + *spell, *command});
    }
    return actions;
}

std::vector<SlotAction> InventoryActions(const std::string& name) {
    if (name.empty()) return {};
    return ActionsBy(kInventoryActions, [&](const Bindings& b) { return InventoryCommand(name, b, true); });
}

std::vector<SlotAction> EquipmentActions(const std::string& item) {
    if (item.empty()) return {};
    return ActionsBy(kEquipmentActions, [&](const Bindings& b) { return EquipmentCommand(item, b, true); });
}

std::string_view ActionCaption(int action) {
    // Numbers outside 0 to 6 give an empty caption.
    return action >= 0 && std::size_t(action) < kActionCaptions.size() ? kActionCaptions[std::size_t(action)]
                                                                       : std::string_view();
}

} // namespace gr
