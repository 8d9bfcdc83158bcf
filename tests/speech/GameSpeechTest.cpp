// The game heard: with "Speak Game Text" on, every game line reaches the speech engine while the input
// line keeps the keyboard; the review keys and Ctrl from the keyboard; the setting's first state from the
// desktop's screen reader; no voice said once. And, with the accessibility bridge there, what a screen
// reader is told: no line twice, announcements with speech off, no sent line read again.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "game/Game.h"
#include "speech/GameSpeech.h"
#include "support/Accessibility.h"
#include "support/GameFixture.h"
#include "support/WebHost.h"
#include "text/TextMenu.h"
#include "text/TextWindow.h"

namespace gr::test {
namespace {

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

class GameSpeechTest : public GameFixture {
  protected:
    void BeforeGame() override {
        Speech().Reader = reader;
        Speech().Voice = voice;
    }
    // The game window shown and active, the keyboard in the input line, speech as stored (or unset).
    Game& Playing(const QString& stored = QStringLiteral("1")) {
        if (!stored.isNull()) PresetSetting(QStringLiteral("Speak_Game_Text"), stored);
        Game& g = Entered();
        g.activateWindow(); // as a window manager would (the bridge's tests run without one)
        EXPECT_TRUE(QTest::qWaitForWindowActive(&g));
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == g.TI; }, 2000));
        Speech().SayAll();
        Speech().Said.clear();
        return g;
    }
    bool reader = false, voice = true;
};

TEST_F(GameSpeechTest, GameLinesAreSpokenWhileTheInputLineHasTheKeyboard) {
    Game& g = Playing();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hel"));
    Tick({"TMD{00ffff{Welcome, Aldric!", "TMD{s12{{80ffff{Lamplit Square", "TMD{c0c0c0{Lanterns hang {u{low",
          "TMD{ffff80{Brynn says, \"hello\""});
    EXPECT_EQ((QStringList{QStringLiteral("Welcome, Aldric!"), QStringLiteral("Lamplit Square"),
                           QStringLiteral("Lanterns hang low"), QStringLiteral("Brynn says, \"hello\"")}),
              Speech().SayAll());
    EXPECT_EQ(g.TI, QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("hel"), g.TI->text());

    // A new room cuts the old one short; a page waiting is kept.
    Speech().Said.clear();
    Tick({"TMD{s12{{80ffff{Harbour Steps", "TMD{c0c0c0{Gulls.", "TMD{c0c0c0{Ropes.",
          "TMD{ff80ff{Brynn pages you, \"come\"", "TMD{s12{{80ffff{Old Library", "TMD{c0c0c0{Shelves."});
    EXPECT_EQ((QStringList{QStringLiteral("Harbour Steps"), QStringLiteral("Brynn pages you, \"come\""),
                           QStringLiteral("Old Library"), QStringLiteral("Shelves.")}),
              Speech().SayAll());
    EXPECT_GE(Speech().Stops, 1); // "Harbour Steps" was stopped

    // Chat only: the room is not spoken, talk and the client's own lines are.
    g.Text->Announce_Chat_Only->trigger();
    Speech().Said.clear();
    Tick({"TMD{s12{{80ffff{Cellar Tavern", "TMD{c0c0c0{Smoke.", "TMD{ffff80{Brynn says, \"hi\""});
    g.PrintSystemLine("Ping: 20 ms");
    EXPECT_EQ((QStringList{QStringLiteral("Brynn says, \"hi\""), QStringLiteral("Ping: 20 ms")}),
              Speech().SayAll());
}

TEST_F(GameSpeechTest, ReviewKeysAndCtrlFromTheInputLine) {
    Game& g = Playing();
    Tick({"TMD{s12{{80ffff{Lamplit Square", "PLAcoinffffff/1001/brass lanternffffff/1002/", "HPChange30/40",
          "MGChange5/10", "Stamina7/9", "TMD{c0c0c0{one", "TMD{c0c0c0{two", "TMD{c0c0c0{three"});
    Speech().SayAll();
    struct Case {
        Qt::Key Key;
        QString Said;
    };
    const std::vector<Case> cases = {
        {Qt::Key_1, QStringLiteral("three")},
        {Qt::Key_3, QStringLiteral("one")},
        {Qt::Key_4, QStringLiteral("Lamplit Square")},
        {Qt::Key_9, QStringLiteral("No line 9 yet.")},
        {Qt::Key_0, QStringLiteral("Lamplit Square. Around you: coin, brass lantern. Hit points 30 of 40. "
                                   "Magic 5 of 10. Stamina 7 of 9.")},
    };
    for (const Case& c : cases) {
        Speech().Said.clear();
        Key(c.Key, Qt::AltModifier);
        EXPECT_EQ(QStringList{c.Said}, Speech().SayAll()) << c.Said.toStdString();
        EXPECT_EQ(g.TI, QApplication::focusWidget());
    }
    EXPECT_TRUE(g.TI->text().isEmpty()); // the digits typed nothing

    // Ctrl alone stops what is being said and what waits.
    Speech().Said.clear();
    Tick({"TMD{c0c0c0{four", "TMD{c0c0c0{five"});
    ASSERT_TRUE(Speech().Busy);
    const int stops = Speech().Stops;
    Key(Qt::Key_Control);
    EXPECT_EQ(stops + 1, Speech().Stops);
    EXPECT_EQ(QStringList{QStringLiteral("four")}, Speech().SayAll());
}

TEST_F(GameSpeechTest, OnAtFirstExactlyWhenAScreenReaderRunsThenAsThePlayerSetIt) {
    struct Case {
        QString stored; // null: never set
        bool reader, on;
    };
    const std::vector<Case> cases = {
        {QString(), false, false},
        {QString(), true, true},
        {QStringLiteral("0"), true, false},
        {QStringLiteral("1"), false, true},
    };
    for (const Case& c : cases) {
        reader = c.reader;
        Game& g = Playing(c.stored);
        EXPECT_EQ(c.on, g.Speech->Speak_Game_Text->isChecked());
        EXPECT_EQ(c.on, g.Speech->Speaking());
        EXPECT_EQ(!c.on, g.TD->AnnounceLines); // never both
        g.Speech->Speak_Game_Text->trigger();
        EXPECT_EQ(c.on ? QStringLiteral("0") : QStringLiteral("1"),
                  app->GetSetting(QStringLiteral("Speak_Game_Text")));
        EXPECT_EQ(!c.on, g.Speech->Speaking());
    }
}

TEST_F(GameSpeechTest, WithoutAVoiceTheGameSaysSoOnceAndGoesOn) {
    voice = false;
    Game& g = Playing();
    EXPECT_FALSE(g.Speech->Speaking());
    EXPECT_TRUE(g.TD->AnnounceLines);
    EXPECT_EQ(1, Text().count(QStringLiteral("Speech is not available")));
    g.Speech->Speak_Game_Text->trigger();
    g.Speech->Speak_Game_Text->trigger();
    Tick({"TMD{c0c0c0{one"});
    Key(Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(1, Text().count(QStringLiteral("Speech is not available")));
    EXPECT_TRUE(Speech().Said.isEmpty());
    EXPECT_EQ(g.TI, QApplication::focusWidget());
}

TEST_F(GameSpeechTest, FallingStatusIsSpokenThroughTheSameChannel) {
    PresetSetting(QStringLiteral("AnnounceFallingStatus"), QStringLiteral("1"));
    Playing();
    Tick({"HPChange40/40"});
    Speech().Said.clear();
    Tick({"HPChange31/40", "HPChange22/40"});
    EXPECT_EQ(QStringList{QStringLiteral("Hit points 22 of 40")},
              Speech().SayAll().filter(QStringLiteral("Hit")).mid(1));
}

// ---- With the accessibility bridge ------------------------------------------------------------------------

class GameSpeechOnTheBridge : public GameSpeechTest {
  protected:
    void SetUp() override {
        GameSpeechTest::SetUp();
        if (!BridgeActive()) GTEST_SKIP() << "no accessibility bus: scripts/a11y-session runs this";
    }
};

TEST_F(GameSpeechOnTheBridge, NoLineIsToldTwiceAndReviewsAnnounceWithSpeechOff) {
    for (const bool speaking : {true, false}) {
        Game& g = Playing(speaking ? QStringLiteral("1") : QStringLiteral("0"));
        Listening bridge(g.TD);
        Tick({"TMD{c0c0c0{A cat wanders past."});
        // Spoken by the game, or told to the screen reader as new text: one of the two.
        EXPECT_EQ(speaking, Speech().SayAll().contains(QStringLiteral("A cat wanders past.")));
        EXPECT_EQ(!speaking, bridge.Inserted.join(QString()).contains(QStringLiteral("A cat wanders past.")));
        Key(Qt::Key_1, Qt::AltModifier);
        EXPECT_EQ(speaking ? 0 : 2, bridge.Inserted.filter(QStringLiteral("A cat")).size());
    }
}

TEST_F(GameSpeechOnTheBridge, EnterDoesNotTellTheSentLineAgain) {
    Game& g = Playing(QStringLiteral("0"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello there"));
    Listening bridge(g.TI);
    Key(Qt::Key_Return);
    EXPECT_TRUE(g.TI->text().isEmpty());
    EXPECT_EQ(QStringList(), bridge.Inserted.filter(QStringLiteral("hello")));
}

} // namespace
} // namespace gr::test
