// Completing names in the input line: which names, in which order, and how Tab and Shift+Tab cycle.
#include <gtest/gtest.h>

#include "input/NameCompletion.h"
#include "text/TextMarkup.h"

namespace gr {
namespace {

// Calls Seen once per name in the given order, so the last name listed is the most recent one.
NameCompletion Seen(std::initializer_list<const char*> oldestFirst) {
    NameCompletion c;
    for (const char* n : oldestFirst)
        c.Seen(n);
    return c;
}

// "ALDRIC" after "Aldric" leaves a single entry spelled the newest way, which is why the empty
// prefix yields three names, not four.
TEST(NameCompletion, CandidatesAreTheMostRecentFirstWhateverTheCase) {
    NameCompletion c = Seen({"Aldric", "alba", "Brynn", "ALDRIC"});
    EXPECT_EQ((std::vector<std::string>{"ALDRIC", "alba"}), c.Candidates("al"));
    EXPECT_EQ((std::vector<std::string>{"ALDRIC", "Brynn", "alba"}), c.Candidates(""));
    EXPECT_TRUE(c.Candidates("z").empty());
    c.Seen("  ");
    c.Seen(std::string(NameCompletion::kMaxNameBytes + 1, 'x'));
    EXPECT_EQ(3u, c.Names().size()) << "blanks and over-long names are not names";
    // 300 more names go past the cap: the list holds kMaxNames entries, with the newest, "n299",
    // in front.
    for (int i = 0; i < 300; ++i)
        c.Seen("n" + std::to_string(i));
    EXPECT_EQ(NameCompletion::kMaxNames, c.Names().size());
    EXPECT_EQ("n299", c.Names().front());
}

TEST(NameCompletion, TabCyclesAndShiftTabGoesBack) {
    struct Press {
        bool Backwards;
        const char* Line;
        std::size_t Cursor;
    };
    NameCompletion c = Seen({"Aldric", "Alba", "Brynn"}); // Alba is the more recent
    const std::string typed = "/p al hello";
    // Cursor 5 sits just after "al". Both Alba and Aldric match, and the newer Alba wins; the
    // cursor lands at 3 + 4 = 7, at the end of the name.
    auto first = c.Complete(typed, 5, false);
    ASSERT_TRUE(first);
    EXPECT_EQ("/p Alba hello", first->Line);
    EXPECT_EQ(7u, first->Cursor);
    // Each press starts from the previous result. Forward gives Aldric (cursor 3 + 6 = 9), forward
    // again wraps back to Alba, and backwards returns to Aldric.
    const Press presses[] = {
        {false, "/p Aldric hello", 9}, {false, "/p Alba hello", 7}, {true, "/p Aldric hello", 9}};
    std::string line = first->Line;
    std::size_t cursor = first->Cursor;
    for (const Press& p : presses) {
        const auto next = c.Complete(line, cursor, p.Backwards);
        ASSERT_TRUE(next);
        EXPECT_EQ(p.Line, next->Line);
        EXPECT_EQ(p.Cursor, next->Cursor);
        line = next->Line;
        cursor = next->Cursor;
    }
    // Another key keeps the choice: the next Tab completes the word as it now stands.
    c.Reset();
    // With the cycle reset, the word is now "Aldric", and the only name starting that way is
    // Aldric itself.
    EXPECT_EQ("/p Aldric hello", c.Complete(line, cursor, false)->Line);
    // Backwards from the start takes the last candidate.
    c.Reset();
    // The candidates for "a" are Alba, then Aldric, so going backwards picks Aldric.
    EXPECT_EQ("Aldric", c.Complete("a", 1, true)->Line);
}

TEST(NameCompletion, NothingToCompleteChangesNothing) {
    NameCompletion c = Seen({"Aldric"});
    EXPECT_FALSE(c.Complete("", 0, false));
    EXPECT_FALSE(c.Complete("hello ", 6, false)) << "no word before the cursor";
    EXPECT_FALSE(c.Complete("zed", 3, false)) << "no name starts so";
    EXPECT_EQ("Aldric", c.Complete("al", 99, false)->Line) << "a cursor past the end is at the end";
}

TEST(NameCompletion, NamesComeFromChatLinesAndWhoAnswers) {
    const std::pair<const char*, const char*> chat[] = {
        {"Aldric says, \"hello\"", "Aldric"},
        {"Brynn pages you, \"come\"", "Brynn"},
        {"[Trade] Corwen: selling rope", "Corwen"},
        {"Old Tom whispers, \"psst\"", "Old Tom"},
        {"The door creaks open.", ""},
        {"[Trade] a long sentence of words: no", ""},
    };
    // An empty expected speaker stands for no value, compared through value_or("").
    for (const auto& [line, speaker] : chat)
        EXPECT_EQ(speaker, ChatSpeaker(line).value_or("")) << line;
    EXPECT_EQ("Dara", WhoListed("Dara - Lamplit Square").value_or(""));
    EXPECT_FALSE(WhoListed("Players in the game: 2"));
    EXPECT_FALSE(WhoListed("two words - somewhere"));
}

} // namespace
} // namespace gr
