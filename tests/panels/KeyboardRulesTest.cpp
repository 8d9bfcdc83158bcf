// The rules of the panels from the keyboard: moving in a list, reading status values, the menus' actions.
#include <gtest/gtest.h>

#include "panels/KeyboardRules.h"

namespace gr {
namespace {

// The result always stays within 0 to Count-1, and an empty list gives 0. PageUp and PageDown move
// by Page: 12-9 gives 3, while 5-9 stops at 0 and 15+9 at 19.
TEST(KeyboardRules, MovingStaysInsideTheList) {
    struct Case {
        std::size_t From, Count, Page;
        ListStep Step;
        std::size_t To;
    };
    const Case cases[] = {
        {0, 4, 9, ListStep::Previous, 0},
        {3, 4, 9, ListStep::Next, 3},
        {1, 4, 9, ListStep::Next, 2},
        {2, 4, 9, ListStep::First, 0},
        {0, 4, 9, ListStep::Last, 3},
        {5, 20, 9, ListStep::PageUp, 0},
        {12, 20, 9, ListStep::PageUp, 3},
        {15, 20, 9, ListStep::PageDown, 19},
        {0, 0, 9, ListStep::Next, 0},
        {7, 3, 9, ListStep::Previous, 1}, // an entry left beyond a list that shrank
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.To, MoveInList(c.From, c.Count, c.Page, c.Step)) << c.From << " of " << c.Count;
}

TEST(KeyboardRules, TheShownWindowMovesAsLittleAsItMust) {
    // The arguments are the top row shown, the entry to show and the rows visible. Entry 9 with 9
    // rows from top 0 moves the top to 1. An entry above the top becomes the top.
    EXPECT_EQ(0u, ScrollToShow(0, 8, 9));
    EXPECT_EQ(1u, ScrollToShow(0, 9, 9));
    EXPECT_EQ(3u, ScrollToShow(3, 5, 9));
    EXPECT_EQ(2u, ScrollToShow(3, 2, 9));
    EXPECT_EQ(11u, ScrollToShow(0, 11, 1));
}

TEST(KeyboardRules, StatusValuesReadInWords) {
    // "HP" reads as "Hit points" and "/Max" is dropped. "a/b" becomes "a of b" only for two
    // numbers, and the line break becomes a space. An empty label or value leaves just the other.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"HP/Max", "40/40"}, "Hit points 40 of 40"},
        {{"Magic/Max", "5/10"}, "Magic 5 of 10"},
        {{"Stamina", "0/100"}, "Stamina 0 of 100"},
        {{"Experience", "45.67%\r\n12,345/50,000"}, "Experience 45.67% 12,345 of 50,000"},
        {{"Level", "3"}, "Level 3"},
        {{"Level", ""}, "Level"},
        {{"", "a free line"}, "a free line"},
        {{"Armor", "1/2/3"}, "Armor 1/2/3"}, // not current/maximum
        {{"", ""}, ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(out, StatusReading(in.first, in.second)) << in.first << " " << in.second;
}

TEST(KeyboardRules, OnlyFallingPointsAreAnnounced) {
    // Announced only when a points value falls under an unchanged maximum and both parts are
    // numbers.
    EXPECT_EQ("Hit points 12 of 40", FallingStatus("HP/Max", "40/40", "12/40").value_or("-"));
    EXPECT_EQ("Stamina 9 of 100", FallingStatus("Stamina", "10/100", "9/100").value_or("-"));
    EXPECT_FALSE(FallingStatus("HP/Max", "12/40", "30/40")); // rising
    EXPECT_FALSE(FallingStatus("HP/Max", "12/40", "12/50")); // the maximum grew
    EXPECT_FALSE(FallingStatus("HP/Max", "", "12/40"));      // the first value
    EXPECT_FALSE(FallingStatus("Gold", "40/40", "12/40"));   // not points
    EXPECT_FALSE(FallingStatus("HP/Max", "40/40", "x/40"));  // not a number
}

TEST(KeyboardRules, MenusOfferWhatTheBindingsWouldSend) {
    Bindings b;
    b.BindSpell(true, "Spark");
    b.BindSpell(false, "Heal");
    // The " (3)" count is dropped from the target. Each bound spell adds "/cast" with the spell,
    // "/" and the target, after the three fixed actions.
    const auto room = RoomObjectActions("coin (3)", b);
    std::vector<std::string> seen;
    for (const auto& a : room)
        seen.push_back(a.Caption + "=" + a.Command);
    EXPECT_EQ((std::vector<std::string>{"Attack=/a coin", "Look=/l coin", "Get=/get coin",
                                        "Cast Spark=/cast Spark/coin", "Cast Heal=/cast Heal/coin"}),
              seen);
    // Spark is now on both buttons and Heal is unbound, so 3 fixed actions plus one spell make 4.
    b.BindSpell(false, "Spark");
    EXPECT_EQ(4u, RoomObjectActions("coin", b).size()) << "a spell on both buttons is offered once";
    EXPECT_TRUE(RoomObjectActions("", b).empty());

    seen.clear();
    for (const auto& a : InventoryActions("a bun"))
        seen.push_back(a.Caption + "=" + a.Command);
    EXPECT_EQ((std::vector<std::string>{"Look=/l a bun", "Drop=/drop a bun", "Use=/use a bun",
                                        "Equip=/equip a bun"}),
              seen);
    seen.clear();
    for (const auto& a : EquipmentActions("Iron Helm"))
        seen.push_back(a.Caption + "=" + a.Command);
    EXPECT_EQ((std::vector<std::string>{"Look=/l Iron Helm", "Doff=/unequip Iron Helm"}), seen);
    EXPECT_TRUE(InventoryActions("").empty());
    EXPECT_TRUE(EquipmentActions("").empty());

    // An unbound spell is only named. One on both buttons says so.
    EXPECT_EQ("Heal, spell", SpellName("Heal", Bindings{}));
    EXPECT_EQ("Spark, spell, bound to both buttons", SpellName("Spark", b));
}

} // namespace
} // namespace gr
