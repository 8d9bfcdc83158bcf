/*
 * Turns the server's "/"-separated panel messages into bounded lists, and turns clicks on panel
 * slots into command strings. Every parser reads through FieldReader one field at a time. Most
 * throw RunTimeError where a message breaks its list's shape or bound, while ParseInventory keeps
 * what it read and reports whether the list ended. Room object names keep their doubled "&", count
 * and colour suffix from ParseRoomObjects until RoomSlot and ObjectClickName strip them, so click
 * commands are built from the caption a slot shows. Bindings holds each mouse button's action or
 * spell, and the *Command functions read it back per button.
 */
#include "panels/PanelRules.h"

#include <unordered_map>

#include "core/Numbers.h"
#include "core/RunTimeError.h"
#include "core/TextFields.h"

namespace gr {

namespace {
// Reads "/"-separated fields one at a time, so that a huge message is never split into a huge list.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text(text) {}
    bool AtEnd() const { return done; }
    // Reading "a/b/" gives "a", "b" and a final empty field, and an empty text gives one empty
    // field; callers test AtEnd before each Next.
    std::string_view Next() {
        const auto at = text.find('/', pos);
        std::string_view field;
        if (at == std::string_view::npos) {
            field = text.substr(pos);
            done = true;
        } else {
            field = text.substr(pos, at - pos);
            pos = at + 1;
        }
        return field;
    }

  private:
    std::string_view text;
    std::size_t pos = 0;
    bool done = false;
};

// The fields of text, failing when there are more than limit of them.
std::vector<std::string_view> BoundedFields(std::string_view text, std::size_t limit, const char* what) {
    std::vector<std::string_view> fields;
    FieldReader reader(text);
    while (!reader.AtEnd()) {
        // Checked before each push, so limit fields pass and the next one throws: with limit 41, a
        // message of 42 fields fails.
        if (fields.size() == limit)
            throw RunTimeError(std::string(what) + ": more fields than the list holds");
        fields.push_back(reader.Next());
    }
    return fields;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of a room object's suffix, "&h00" followed by the six digits read as a number.
std::uint32_t SuffixColour(std::string_view name) {
    if (name.size() < kColourSuffixLength) throw RunTimeError("room object name shorter than its colour");
    std::uint32_t colour = 0;
    // Digits are read most significant first, so the suffix "00ffff" gives 0x00ffff; six digits
    // never exceed 24 bits.
    for (char c : name.substr(name.size() - kColourSuffixLength)) {
        const int digit = HexDigit(c);
        if (digit < 0) throw RunTimeError("room object colour is not hexadecimal");
        colour = colour * 16 + std::uint32_t(digit);
    }
    return colour;
}
} // namespace

int PictureNumber(std::string_view field) {
    const auto number = WholeNumber(field);
    return number ? *number : 0;
}

std::string DoubleAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // "a&b" becomes "a&&b".
        if (c == '&') out += '&';
    }
    return out;
}

std::string SingleAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Only the second of a pair is skipped: "a&&&b" gives "a&" for the pair, then the lone "&"
        // and "b", so "a&&b".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

std::vector<RoomObject> ParseRoomObjects(std::string_view value) {
    std::vector<RoomObject> objects;
    if (value.empty()) return objects;
    // Doubled once, up front; the map's keys are views into this string, so it must outlive seen.
    const std::string doubled = DoubleAmpersands(value);
    std::unordered_map<std::string_view, std::size_t> seen; // name -> entry; the names live in doubled
    FieldReader reader(doubled);
    while (!reader.AtEnd()) {
        const std::string_view name = reader.Next();
        // A message ending in "/" leaves a last empty field with no partner, and reading stops
        // here.
        if (reader.AtEnd()) break; // a last field without its partner
        const std::string_view picture = reader.Next();
        // A repeat raises the count of its first appearance and keeps that picture, and it is
        // counted even after the list has filled.
        if (const auto found = seen.find(name); found != seen.end()) {
            ++objects[found->second].Count;
            continue;
        }
        // The first new name past 201 entries ends reading altogether, so later repeats of known
        // names are then not counted either.
        if (objects.size() == kRoomObjectEntries) break;
        // The result is discarded: only the throw for a short or non-hexadecimal suffix matters
        // here.
        SuffixColour(name); // a name must carry its colour
        seen.emplace(name, objects.size());
        objects.push_back({std::string(name), 1, PictureNumber(picture)});
    }
    for (RoomObject& o : objects) {
        if (o.Count == 1) continue;
        // The count goes ahead of the six-digit suffix, so RoomSlot and SuffixColour still find
        // the colour at the end of the name.
        const std::size_t cut = o.Name.size() - kColourSuffixLength;
        o.Name = o.Name.substr(0, cut) + " (" + std::to_string(o.Count) + ")" + o.Name.substr(cut);
    }
    return objects;
}

std::optional<RoomObjectSlot> RoomSlot(const std::vector<RoomObject>& objects, std::size_t entry) {
    // Out-of-range entries and empty names give no slot, which RoomObjectNames relies on to skip
    // them.
    if (entry >= objects.size() || objects[entry].Name.empty()) return std::nullopt;
    const RoomObject& o = objects[entry];
    RoomObjectSlot slot;
    slot.Caption = o.Name.substr(0, o.Name.size() - kColourSuffixLength);
    slot.Shown = SingleAmpersands(slot.Caption);
    // The colour is read again from the stored name, so a RoomObject built elsewhere with a bad
    // suffix throws here.
    slot.Colour = SuffixColour(o.Name);
    slot.Picture = o.Picture;
    return slot;
}

std::vector<std::string> RoomObjectNames(const std::vector<RoomObject>& objects) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (const auto slot = RoomSlot(objects, i)) names.push_back(ObjectClickName(slot->Caption));
    return names;
}

std::vector<InventoryItem> ParseInventory(std::string_view value, bool* complete) {
    std::vector<InventoryItem> items;
    if (complete) *complete = true;
    // Checked first, because reading "" would give one empty field that would look like a lone,
    // unpaired name.
    if (value.empty()) return items;
    // Pairs and the closing empty field: 2 * slots + 1 fields at most are read.
    std::vector<std::string_view> fields;
    FieldReader reader(value);
    // At most 29 fields are read (14 pairs and the one after), so a huge list is never stored
    // whole.
    while (!reader.AtEnd() && fields.size() < 2 * kInventorySlots + 1)
        fields.push_back(reader.Next());
    // The list ends where the field after a pair is its last one; past the fields read, it never does.
    const std::size_t last = reader.AtEnd() ? fields.size() - 1 : std::size_t(-1);
    for (std::size_t i = 0; i < kInventorySlots && 2 * i + 1 < fields.size(); ++i) {
        items.push_back({std::string(fields[2 * i]), PictureNumber(fields[2 * i + 1])});
        // Trace "sword/12/shield/7/": five fields, last is 4, and after pair 1 (fields 2 and 3)
        // the list is complete. With "sword/12", last is 1 and never matches, so sword is kept and
        // complete becomes false. Only the last field's position is tested, not its content.
        if (last == 2 * (i + 1)) return items;
    }
    if (complete) *complete = false;
    return items;
}

std::vector<std::string> ParseCommandList(std::string_view value) {
    std::vector<std::string> list;
    // An empty value still yields one empty caption, and a trailing "/" adds an empty last entry
    // that counts toward the 41.
    for (std::string_view f : BoundedFields(value, kCommandEntries, "MainCommands"))
        list.push_back(DoubleAmpersands(f));
    return list;
}

std::vector<std::string> ParseSpellList(std::string_view value) {
    std::vector<std::string> list;
    // Unlike the command captions, spell names keep single "&".
    for (std::string_view f : BoundedFields(value, kSpellEntries, "SL"))
        list.emplace_back(f);
    return list;
}

EquipmentChange ParseEquipment(std::string_view value) {
    FieldReader reader(value);
    const auto slot = WholeNumber(reader.Next());
    // The negative test comes before the cast, so -1 cannot wrap to a huge size_t.
    if (!slot || *slot < 0 || std::size_t(*slot) >= kEquipmentSlots)
        throw RunTimeError("Equipment: no such slot");
    EquipmentChange change;
    change.Slot = std::size_t(*slot);
    if (reader.AtEnd()) return change;
    change.Name = std::string(reader.Next());
    // "3/" has a second, empty field, so it counts as an item and throws here, while "3" alone
    // empties slot 3; fields after the picture are ignored.
    if (reader.AtEnd()) throw RunTimeError("Equipment: an item without its picture");
    change.Picture = std::string(reader.Next());
    return change;
}

EquipmentList ParseOtherEquipment(std::string_view value) {
    EquipmentList list;
    FieldReader reader(value);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (reader.AtEnd()) throw RunTimeError("OtherEquipment: fewer than 13 pairs");
        const std::string_view field = reader.Next();
        // Fields alternate name and picture. Field i goes to i/2 for a name and to i/2 + 13 for a
        // picture, so field 5, the third picture, lands in entry 15.
        list[i / 2 + (i % 2) * kEquipmentSlots] = std::string(field);
    }
    return list;
}

void Bindings::BindAction(bool left, int action) {
    // An out-of-range action changes nothing, not even the spells.
    if (action < 0 || std::size_t(action) >= kMouseActions) return;
    (left ? LeftAction : RightAction) = action;
    (left ? SelectedSpellR : SelectedSpellB).clear();
    // Taking the action off the other button keeps it on one button at most: binding 3 to the left
    // button while the right holds 3 leaves the right with -1.
    int& other = left ? RightAction : LeftAction;
    if (other == action) other = -1;
}

// Only this button's action is cleared; the other button's spell is untouched, so both buttons may
// hold spells.
void Bindings::BindSpell(bool left, const std::string& spell) {
    (left ? SelectedSpellR : SelectedSpellB) = spell;
    (left ? LeftAction : RightAction) = -1;
}

std::string ObjectClickName(std::string_view caption) {
    std::string name = SingleAmpersands(caption);
    const auto at = name.find(" (");
    // The cut is at the first " (" only, so "a (b) (3)" becomes "a"; at position 0 nothing is cut,
    // so " (x)" stays whole.
    if (at != std::string::npos && at >= 1) name.resize(at);
    return name;
}

std::optional<std::string> RoomObjectCommand(std::string_view caption, const Bindings& b, bool left) {
    const std::string name = ObjectClickName(caption);
    if (name.empty()) return std::nullopt;
    // Actions 3, 5 and 6, and no action, fall through to the spell bound to that button.
    switch (b.Action(left)) {
    case 0:
        return "/a " + name;
    case 1:
        return "/l " + name;
    case 2:
    case 4:
        return "/get " + name;
    default:
        break;
    }
    // The spell and the target are joined by "/"; a button with neither a matching action nor a
    // spell sends nothing.
    if (!b.Spell(left).empty()) return "/cast " + b.Spell(left) + "/" + name;
    return std::nullopt;
}

std::optional<std::string> InventoryCommand(const std::string& name, const Bindings& b, bool left) {
    // Bound spells are not consulted here; only look, drop, use and equip send anything.
    switch (b.Action(left)) {
    case 1:
        return "/l " + name;
    case 3:
        return "/drop " + name;
    case 4:
        return "/use " + name;
    case 5:
        return "/equip " + name;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> EquipmentCommand(const std::string& item, const Bindings& b, bool left) {
    switch (b.Action(left)) {
    case 6:
        return "/unequip " + item;
    case 1:
        return "/l " + item;
    default:
        return std::nullopt;
    }
}

CommandClick CommandButtonClick(std::string_view caption) {
    // "Look Around" is matched first and exactly, so it never reaches the "Gold" test or the send
    // path.
    if (caption == "Look Around") return {CommandClick::LookAround, "GeneralChat"};
    if (caption.size() >= 4 && caption.substr(caption.size() - 4) == "Gold")
        return {CommandClick::GoldDialog, SingleAmpersands(caption)};
    // The caption's "&" pairs are undone before it is appended to "BuySellButton".
    return {CommandClick::Send, "BuySellButton" + SingleAmpersands(caption)};
}

} // namespace gr
