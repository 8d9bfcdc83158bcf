// Tab in the input line, typed as the keyboard types: names from the game text, the "/who" answer and the
// room complete the word before the cursor.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "support/GameFixture.h"

namespace gr::test {
namespace {

class Completion : public GameFixture {
  protected:
    static void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        ASSERT_NE(nullptr, QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static void Typed(const QString& text) {
        ASSERT_NE(nullptr, QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

TEST_F(Completion, TabCompletesNamesTheGameShowed) {
    Game& g = Entered();
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == g.TI; }, 2000));

    Tick({"TMD{ffffff{Brynn says, \"well met\"", "PLAgrey rat0000ff/1500/brass lantern00ffff/1501/"});
    Typed(QStringLiteral("/p br"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("/p brass lantern"), g.TI->text()) << "the room's objects are the newest";
    Press(Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("/p Brynn"), g.TI->text());
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("/p brass lantern"), g.TI->text());
    EXPECT_EQ(g.TI, QApplication::focusWidget()) << "Tab never leaves the input line";

    // The cursor in the middle of the line: the word before it is completed, the rest stays.
    g.TI->clear();
    Typed(QStringLiteral("hi  there"));
    g.TI->setCursorPosition(2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("hi  there"), g.TI->text()) << "no name starts with \"hi\"";
    g.TI->setCursorPosition(3);
    Typed(QStringLiteral("gr"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("hi grey rat there"), g.TI->text());
    EXPECT_EQ(11, g.TI->cursorPosition());

    // A "/who" answer names the players.
    g.TI->clear();
    Typed(QStringLiteral("/who"));
    Press(Qt::Key_Return);
    Tick({"TMD{80ffff{Players in the game: 2", "TMD{ffffff{Dara{808080{ - Lamplit Square"});
    Typed(QStringLiteral("/p d"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("/p Dara"), g.TI->text());
}

} // namespace
} // namespace gr::test
