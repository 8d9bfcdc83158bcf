// What of the game text is spoken, and when: the kinds of line, the queue that never falls behind, the
// review keys' lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/SpeechRules.h"

namespace gr {
namespace {

TEST(SpeechRules, LinesAreSortedByKindInTheOrderTheyCome) {
    struct Case {
        const char* Markup; // as the server sent it
        const char* Shown;  // as the player reads it
        bool Own;
        LineKind Kind;
    };
    // One session's lines in order: the room's description runs from its heading to the first line of
    // another kind.
    const Case cases[] = {
        {"{00ffff{Welcome!", "Welcome!", false, LineKind::Other},
        {"{s12{{80ffff{Lamplit Square", "Lamplit Square", false, LineKind::RoomName},
        {"{c0c0c0{Lanterns hang over the cobbles.", "Lanterns hang over the cobbles.", false, LineKind::Room},
        {"{00c000{Exits: north, east.", "Exits: north, east.", false, LineKind::Room},
        {"{ff8888{Also here: Brynn.", "Also here: Brynn.", false, LineKind::Room},
        {"{ffff80{Brynn says, \"hello\"", "Brynn says, \"hello\"", false, LineKind::Talk},
        {"{c0c0c0{A cat wanders past.", "A cat wanders past.", false, LineKind::Other},
        // Not headings: a size no larger than ordinary text, a size after the text.
        {"{s8{Small print", "Small print", false, LineKind::Other},
        {"{c0c0c0{Big {s20{words", "Big words", false, LineKind::Other},
        {"{ff80ff{Brynn pages you, \"come\"", "Brynn pages you, \"come\"", false, LineKind::Direct},
        {"{ffff80{Corwen says, \"Aldric, look\"", "Corwen says, \"Aldric, look\"", false, LineKind::Direct},
        {"[Trade] Corwen: rope", "[Trade] Corwen: rope", false, LineKind::Talk},
        {"{00ffff{You hit the wolf for 4.", "You hit the wolf for 4.", false, LineKind::Combat},
        {"{0000ff{The wolf strikes you for 2.", "The wolf strikes you for 2.", false, LineKind::Combat},
        {"{00c000{Ping: 20 ms", "Ping: 20 ms", true, LineKind::System},
        // A size above the ordinary text's, then text: a heading, whatever the player's own text size.
        {"{s14{The Old Library", "The Old Library", false, LineKind::RoomName},
        {"{c0c0c0{Shelves.", "Shelves.", false, LineKind::Room},
        {"{s12{malformed{", "malformed", false, LineKind::RoomName},
    };
    LineClassifier classifier;
    for (const Case& c : cases)
        EXPECT_EQ(c.Kind, classifier.Classify({c.Shown, c.Markup, c.Own}, "Aldric")) << c.Markup;
    EXPECT_EQ("malformed", classifier.RoomName());
    const std::string paragraph(200, 'a'); // a whole paragraph in a large size is no heading
    EXPECT_EQ(LineKind::Other, LineClassifier().Classify({paragraph, "{s12{" + paragraph, false}, "Aldric"));
}

TEST(SpeechRules, ChatOnlyKeepsTalkPagesTheClientsOwnAndStatus) {
    for (const LineKind kind : {LineKind::Direct, LineKind::Talk, LineKind::System, LineKind::Status})
        EXPECT_TRUE(RuleFor(kind).SpokenWhenChatOnly);
    for (const LineKind kind : {LineKind::RoomName, LineKind::Room, LineKind::Combat, LineKind::Other})
        EXPECT_FALSE(RuleFor(kind).SpokenWhenChatOnly);
}

std::vector<std::string> Drain(SpeechQueue& queue) {
    std::vector<std::string> said;
    while (const auto next = queue.Next())
        said.push_back(next->Text);
    return said;
}

TEST(SpeechRules, TheQueueGoesOnFromTheNewestAndSaysHowManyWereSkipped) {
    SpeechQueue queue;
    for (int i = 1; i <= 3; ++i)
        queue.Push("line " + std::to_string(i), LineKind::Other);
    EXPECT_EQ((std::vector<std::string>{"line 1", "line 2", "line 3"}), Drain(queue)); // a few: all said

    queue.Push("line 1", LineKind::Other);
    queue.Push("Brynn pages you, \"wait\"", LineKind::Direct);
    for (int i = 2; i <= 13; ++i)
        queue.Push("line " + std::to_string(i), i % 2 ? LineKind::Combat : LineKind::Talk);
    // The page that waited from before is said first, then the count, then the newest line.
    EXPECT_EQ((std::vector<std::string>{"Brynn pages you, \"wait\"", "12 more lines", "line 13"}),
              Drain(queue));

    for (int i = 1; i <= 6; ++i)
        queue.Push("line " + std::to_string(i), LineKind::Other);
    EXPECT_EQ((std::vector<std::string>{"4 more lines", "line 5", "line 6"}), Drain(queue));
    EXPECT_EQ("1 more line", SkippedText(1));
}

TEST(SpeechRules, PagesAndTellsAreNeverSkippedButStayBounded) {
    SpeechQueue queue;
    for (int i = 0; i < 40; ++i) {
        queue.Push("Brynn tells you, " + std::to_string(i), LineKind::Direct);
        queue.Push("noise " + std::to_string(i), LineKind::Other);
    }
    const auto said = Drain(queue);
    EXPECT_EQ(40, std::count_if(said.begin(), said.end(),
                                [](const std::string& s) { return s.starts_with("Brynn"); }));
    EXPECT_EQ("noise 39", said.back());

    // A server that sends nothing else is still bounded.
    for (std::size_t i = 0; i < SpeechQueue::kMaxNeverSkipped + 10; ++i)
        queue.Push("Brynn tells you, spam", LineKind::Direct);
    EXPECT_EQ(SpeechQueue::kMaxNeverSkipped, queue.Waiting());
    EXPECT_EQ(10u, queue.Skipped());
}

TEST(SpeechRules, ANewRoomDropsWhatTheOldOneStillHadToSay) {
    SpeechQueue queue;
    EXPECT_TRUE(queue.Push("Lamplit Square", LineKind::RoomName));
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(queue.Push("Lanterns " + std::to_string(i), LineKind::Room)); // a room's lines are kept
    queue.Push("Brynn pages you, \"hi\"", LineKind::Direct);
    queue.Push("A cat wanders past.", LineKind::Other);
    queue.Push("Hit points 12 of 40", LineKind::Status);
    EXPECT_TRUE(queue.Push("The Old Library", LineKind::RoomName));
    queue.Push("Shelves.", LineKind::Room);
    EXPECT_EQ((std::vector<std::string>{"Brynn pages you, \"hi\"", "Hit points 12 of 40", "The Old Library",
                                        "Shelves."}),
              Drain(queue));

    // A room without end is bounded too.
    queue.Push("Maze", LineKind::RoomName);
    for (std::size_t i = 0; i < SpeechQueue::kMaxRoomLines + 5; ++i)
        queue.Push("twisty passage", LineKind::Room);
    EXPECT_EQ(SpeechQueue::kMaxRoomLines, queue.Waiting());
    EXPECT_EQ("Maze", queue.Next()->Text); // its name is kept
    // Once the name has been said, the oldest lines of the description go.
    queue.Clear();
    queue.Push("Maze", LineKind::RoomName);
    queue.Next();
    for (std::size_t i = 0; i < SpeechQueue::kMaxRoomLines + 4; ++i)
        queue.Push("passage " + std::to_string(i), LineKind::Room);
    EXPECT_EQ("passage 4", queue.Next()->Text);
}

TEST(SpeechRules, OnlyTheNewestStatusWaitsAndAReviewGoesFirst) {
    SpeechQueue queue;
    queue.Push("Hit points 30 of 40", LineKind::Status);
    queue.Push("You hit the wolf for 4.", LineKind::Combat);
    queue.Push("Hit points 20 of 40", LineKind::Status);
    queue.PushFront("Lamplit Square. Nothing around you.");
    EXPECT_EQ((std::vector<std::string>{"Lamplit Square. Nothing around you.", "You hit the wolf for 4.",
                                        "Hit points 20 of 40"}),
              Drain(queue));
}

TEST(SpeechRules, SpokenTextIsPlainAndBounded) {
    SpeechQueue queue;
    queue.Push("  first part\nsecond part \n", LineKind::Other);
    queue.Push(std::string(5000, 'w'), LineKind::Other);
    queue.Push("\n \n", LineKind::Other); // nothing to say
    const auto said = Drain(queue);
    ASSERT_EQ(2u, said.size());
    EXPECT_EQ("first part second part", said[0]);
    EXPECT_EQ(SpeechQueue::kMaxSpokenBytes, said[1].size());
}

TEST(SpeechRules, RecentLinesAndWhereabouts) {
    RecentLines recent;
    for (int i = 1; i <= 12; ++i)
        recent.Add("line " + std::to_string(i) + "\n");
    recent.Add("  ");
    EXPECT_EQ("line 12", recent.Recent(1).value_or(""));
    EXPECT_EQ("line 4", recent.Recent(9).value_or(""));
    EXPECT_FALSE(recent.Recent(0));
    EXPECT_FALSE(recent.Recent(10));

    EXPECT_EQ("Lamplit Square. Around you: coin (3), brass lantern. Hit points 40 of 40. Magic 5 of 10.",
              Whereabouts("Lamplit Square", {"coin (3)", "brass lantern"},
                          {"Hit points 40 of 40", "Magic 5 of 10"}));
    EXPECT_EQ("Somewhere unnamed. Nothing around you.", Whereabouts("", {}, {}));
}

} // namespace
} // namespace gr
