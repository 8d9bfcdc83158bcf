// The password box: it edits as a line edit does, and nothing it shows, reports or announces to the
// accessibility bridge carries a character of the password, however the password came into it.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "support/Accessibility.h"
#include "support/LodgeFixture.h"

namespace gr::test {
namespace {

// Keys go to whichever widget has focus, so the box must be focused before a case runs.
void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Secret() holds the real text. The line edit itself holds only kMask, repeated once per
// character.
TEST(PasswordBox, EditsAsALineEditDoes) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"typed", [] { Type(QStringLiteral("hunter2")); }, QStringLiteral("hunter2")},
        {"backspace", [] { Type(QStringLiteral("hunter2")), Key(Qt::Key_Backspace); },
         QStringLiteral("hunter")},
        {"delete at the start", [] { Type(QStringLiteral("abc")), Key(Qt::Key_Home), Key(Qt::Key_Delete); },
         QStringLiteral("bc")},
        {"typed in the middle",
         [] {
             // The two Left presses put the cursor between "b" and "c", so "Z" goes in there.
             Type(QStringLiteral("abcd")), Key(Qt::Key_Left), Key(Qt::Key_Left), Type(QStringLiteral("Z"));
         },
         QStringLiteral("abZcd")},
        {"a selection removed",
         [] {
             Type(QStringLiteral("abcd")), Key(Qt::Key_Home);
             // Shift+Right twice selects "ab", and Backspace removes the selection.
             Key(Qt::Key_Right, Qt::ShiftModifier), Key(Qt::Key_Right, Qt::ShiftModifier);
             Key(Qt::Key_Backspace);
         },
         QStringLiteral("cd")},
        {"everything replaced",
         [] {
             // Ctrl+A selects everything, so the typed "x" replaces all six characters.
             Type(QStringLiteral("abcdef")), Key(Qt::Key_A, Qt::ControlModifier), Type(QStringLiteral("x"));
         },
         QStringLiteral("x")},
        {"undo does nothing", [] { Type(QStringLiteral("abc")), Key(Qt::Key_Z, Qt::ControlModifier); },
         QStringLiteral("abc")},
        {"pasted: the first line",
         [] {
             // Only the text up to the line break is pasted, spaces included, after the "x"
             // already typed.
             QGuiApplication::clipboard()->setText(QStringLiteral("pa ss\nsecond line"));
             Type(QStringLiteral("x")), Key(Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("xpa ss")},
        {"a shortcut no shortcut took types nothing",
         [] {
             // Alt+X and Meta+Y type no letter into the box.
             Type(QStringLiteral("ab")), Key(Qt::Key_X, Qt::AltModifier), Key(Qt::Key_Y, Qt::MetaModifier);
         },
         QStringLiteral("ab")},
        {"no longer than its bound", [] { Type(QStringLiteral("abcdefghijkl")); },
         QStringLiteral("abcdefghij")},
    };
    // A new window and box for each case, so no text or undo state carries over from one case to
    // the next.
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new PasswordBox(&window);
        // The bound of 10 cuts the twelve letters of the last case to "abcdefghij".
        box->setMaxLength(10);
        window.show();
        window.activateWindow();
        box->setFocus();
        // Key events only reach the box once its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        c.keys();
        EXPECT_EQ(c.expected, box->Secret()) << c.name;
        // The text is read through QLineEdit, so the check sees what the line edit shows rather
        // than the secret.
        EXPECT_EQ(QString(c.expected.size(), PasswordBox::kMask), box->QLineEdit::text()) << c.name;
    }
}

class PasswordOnTheBridge : public LodgeFixture {
  protected:
    void SetUp() override {
        LodgeFixture::SetUp();
        // Skipped, not failed, where no accessibility bus is running.
        if (!BridgeActive()) GTEST_SKIP() << "no accessibility bus: scripts/a11y-session runs this";
    }
};

TEST_F(PasswordOnTheBridge, NeverToldFromTheCommandLineForReconnectOrTyped) {
    const QString secret = QStringLiteral("qz7vj");
    {
        // Filled from the command line at start-up.
        Lodge& w = Make(QStringLiteral("Bob/") + secret + QStringLiteral("/0"));
        // Listening starts before Form_Load, so the fill from the command line at start-up is
        // heard.
        Listening bridge(w.Password);
        w.Form_Load();
        EXPECT_EQ(secret, w.Password->Secret());
        // A non-empty Texts shows the bridge did hear the box, so an empty Telling is not just
        // silence.
        EXPECT_FALSE(bridge.Texts.isEmpty());
        EXPECT_EQ(QStringList(), bridge.Telling(secret));
    }
    {
        // Kept for Reconnect and given back to the box.
        Lodge& w = Make();
        w.Form_Load();
        Listening bridge(w.Password);
        w.SetAccountPassword(secret);
        EXPECT_EQ(secret, w.AccountPassword());
        EXPECT_FALSE(bridge.Texts.isEmpty());
        EXPECT_EQ(QStringList(), bridge.Telling(secret));
    }
    {
        // Typed, corrected and pasted.
        Lodge& w = Make();
        w.Form_Load();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.Password->setFocus();
        Listening bridge(w.Password);
        // Typing "qz7", deleting the "7", then pasting "7vj" gives back the whole secret by a
        // mixed route.
        Type(QStringLiteral("qz7"));
        Key(Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText(QStringLiteral("7vj"));
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(secret, w.Password->Secret());
        EXPECT_FALSE(bridge.Texts.isEmpty());
        EXPECT_EQ(QStringList(), bridge.Telling(secret));
    }
}

} // namespace
} // namespace gr::test
