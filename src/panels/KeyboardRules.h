#pragma once
// The rules of playing the panels from the keyboard: where the arrow and page keys move within a panel's
// list, what a screen reader hears for a slot and a status value, which actions a slot's context menu
// offers (the commands are the ones the mouse's bindings would send), and when a falling status value is
// announced. Plain functions; the panels' keyboard control applies them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/PanelRules.h"

namespace gr {

// A key that moves within a panel's list.
enum class ListStep { Previous, Next, First, Last, PageUp, PageDown };

// The entry the step leads to in a list of count entries, pageSize of which show at once. Stays inside the
// list: no wrapping, and an empty list stays at 0.
std::size_t MoveInList(std::size_t entry, std::size_t count, std::size_t pageSize, ListStep step);

// The first entry to show so that entry is among the pageSize shown, moving the shown window as little as
// possible from first (the first entry shown now).
std::size_t ScrollToShow(std::size_t first, std::size_t entry, std::size_t pageSize);

// A spell and its bindings as read: "Heal, spell, bound to the left button".
std::string SpellName(std::string_view spell, const Bindings& bindings);

// A status value as read: the caption named in words, the value's lines on one line, and "current/maximum"
// as "current of maximum": "HP/Max" with "40/40" reads "Hit points 40 of 40". Empty for a value without
// caption or text.
std::string StatusReading(std::string_view caption, std::string_view text);

// A falling value's reading, for the announcement: the hit points, magic and stamina values ("current/
// maximum") when current went down from before to now. Nothing otherwise.
std::optional<std::string> FallingStatus(std::string_view caption, std::string_view before,
                                         std::string_view now);

// One entry of a slot's context menu: its caption and the command it sends.
struct SlotAction {
    std::string Caption;
    std::string Command;
};
// Attack, Look and Get, then casting each spell bound to a mouse button on it. Nothing for an empty slot.
std::vector<SlotAction> RoomObjectActions(std::string_view caption, const Bindings& bindings);
// Look, Drop, Use and Equip. Nothing for an empty slot.
std::vector<SlotAction> InventoryActions(const std::string& name);
// Look and Doff. Nothing for an empty slot.
std::vector<SlotAction> EquipmentActions(const std::string& item);

// The mouse actions' captions, by action number.
std::string_view ActionCaption(int action);

} // namespace gr
