// The panels played from the keyboard as keys really arrive (to the focused control, or to an open menu),
// and what a screen reader reads of the slots through Qt's accessibility.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "panels/CommandsPanel.h"
#include "panels/FocusMark.h"
#include "panels/GamePanels.h"
#include "panels/InventoryPanel.h"
#include "panels/MouseActionsPanel.h"
#include "panels/PanelKeyboard.h"
#include "panels/RoomObjectsPanel.h"
#include "panels/SpellsPanel.h"
#include "panels/StatusPanel.h"
#include "support/GameFixture.h"
#include "text/TextMenu.h"

namespace gr::test {
namespace {

class PanelKeys : public GameFixture {
  protected:
    Game& Shown() {
        Game& g = Entered();
        g.show();
        g.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&g));
        EXPECT_TRUE(InputLineHasKeys());
        return g;
    }
    // A key as the keyboard sends it: to an open menu, else to the control with the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                        : QApplication::focusWidget();
        ASSERT_NE(nullptr, to);
        QTest::keyClick(to, key, mods);
    }
    static void Typed(const QString& text) {
        ASSERT_NE(nullptr, QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // The open context menu's entry with that caption, chosen by its keys (Down until it is active, Enter).
    void Choose(const QString& caption) {
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, menu);
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->text();
        ASSERT_TRUE(captions.contains(caption)) << captions.join(QStringLiteral(" | ")).toStdString();
        for (int i = 0;
             i < captions.size() && (!menu->activeAction() || menu->activeAction()->text() != caption); ++i)
            Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        EXPECT_TRUE(WaitFor(
            [] {
                return QApplication::activePopupWidget() == nullptr && QApplication::focusWidget() != nullptr;
            },
            2000));
    }
    bool InputLineHasKeys() {
        return WaitFor([&] { return QApplication::focusWidget() == app->game->TI; }, 2000);
    }
    std::vector<std::string> SentSince(std::size_t before) {
        const auto all = peer.WaitMessages(kKey, before + 1);
        return {all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end()};
    }
    std::size_t SentSoFar() { return peer.Messages(kKey).size(); }
    // What a screen reader reads of the control with the keyboard.
    static std::pair<QString, QAccessible::Role> Read() {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        if (!i) return {};
        const QString description = i->text(QAccessible::Description);
        return {i->text(QAccessible::Name) + (description.isEmpty() ? QString() : ", " + description),
                i->role()};
    }
    GamePanels& P() { return *app->game->Panels; }
};

TEST_F(PanelKeys, TakesARoomObjectThroughItsMenuAndStaysInThePanel) {
    Game& g = Shown();
    Tick({"PLAbrass lantern00ffff/1500/rope00ffff/1501/old map00ffff/1502/coin00ffff/1503/"});

    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(P().RoomPanel->ObjName[0], QApplication::focusWidget());
    EXPECT_EQ(std::pair(QStringLiteral("brass lantern, 1 of 4, Around you"), QAccessible::ListItem), Read());
    Press(Qt::Key_Down);
    EXPECT_EQ(QStringLiteral("rope, 2 of 4, Around you"), Read().first);
    auto* mark = g.findChild<FocusMark*>();
    ASSERT_NE(nullptr, mark);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->geometry().contains(P().RoomPanel->ObjName[1]->geometry()));

    const std::size_t before = SentSoFar();
    Press(Qt::Key_F10, Qt::ShiftModifier);
    Choose(QStringLiteral("Get"));
    EXPECT_EQ(std::vector<std::string>{"/get rope"}, SentSince(before));
    EXPECT_EQ(P().RoomPanel->ObjName[1], QApplication::focusWidget()) << "the keyboard stays in the panel";

    // The room changes under the keyboard: the slot reads what it shows now.
    Tick({"PLAbrass lantern00ffff/1500/old map00ffff/1502/"});
    EXPECT_EQ(QStringLiteral("old map, 2 of 2, Around you"), Read().first);

    Press(Qt::Key_Escape);
    EXPECT_TRUE(InputLineHasKeys());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(QString(), P().RoomPanel->ObjName[1]->accessibleDescription())
        << "its place is said only with the keys";

    // A printable key goes back to the input line and is typed there.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    Typed(QStringLiteral("s"));
    EXPECT_TRUE(InputLineHasKeys());
    EXPECT_EQ(QStringLiteral("s"), g.TI->text());
}

TEST_F(PanelKeys, ArrowsScrollALongRoomAndAClickGivesTheKeyboardBack) {
    Shown();
    std::string room = "PLA";
    for (int i = 0; i < 12; ++i)
        room += "thing" + std::to_string(i) + "00ffff/1500/";
    Tick({room});
    Press(Qt::Key_Tab, Qt::ControlModifier);
    Press(Qt::Key_End);
    EXPECT_EQ(QStringLiteral("thing11, 12 of 12, Around you"), Read().first);
    EXPECT_EQ(3, P().RoomPanel->ObjVScroll->value()) << "scrolled as far as the last object needs";
    Press(Qt::Key_PageUp);
    EXPECT_EQ(QStringLiteral("thing2, 3 of 12, Around you"), Read().first);
    Press(Qt::Key_Home);
    EXPECT_EQ(0, P().RoomPanel->ObjVScroll->value());

    // The mouse: a click acts as it always has and the keyboard is back in the input line.
    P().MouseBindings.BindAction(true, 1);
    const std::size_t before = SentSoFar();
    QTest::mouseClick(P().RoomPanel->ObjName[4], Qt::LeftButton);
    EXPECT_EQ(std::vector<std::string>{"/l thing4"}, SentSince(before));
    EXPECT_TRUE(InputLineHasKeys());
}

TEST_F(PanelKeys, BindsASpellWithEnterThenCastsItOnAnObject) {
    Shown();
    Tick({"PLAgrey rat0000ff/1500/", "SLHeal/Spark/"});
    P().MouseBindings = {};
    P().SpellPanel->ShowMarkers();

    Press(Qt::Key_Tab, Qt::ControlModifier); // around you
    Press(Qt::Key_Tab, Qt::ControlModifier); // inventory
    Press(Qt::Key_Tab, Qt::ControlModifier); // equipment
    Press(Qt::Key_Tab, Qt::ControlModifier); // spells
    EXPECT_EQ(QStringLiteral("Heal, spell, 1 of 2, Spells"), Read().first);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ("Spark", P().MouseBindings.SelectedSpellR);
    EXPECT_EQ(std::pair(QStringLiteral("Spark, spell, bound to the left button, 2 of 2, Spells"),
                        QAccessible::ListItem),
              Read());

    // Back to the room, and Enter casts the left button's spell, as a left click does.
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("grey rat, 1 of 1, Around you"), Read().first);
    std::size_t before = SentSoFar();
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"/cast Spark/grey rat"}, SentSince(before));
    // The menu offers casting the bound spell too, beside the three actions.
    before = SentSoFar();
    Press(Qt::Key_Menu);
    Choose(QStringLiteral("Cast Spark"));
    EXPECT_EQ(std::vector<std::string>{"/cast Spark/grey rat"}, SentSince(before));
}

TEST_F(PanelKeys, DropsAnItemUsesACommandAndBindsAnAction) {
    Game& g = Shown();
    Tick({"Inventorya bun/1500/a rusty key/1501/", "MainCommandsLook Around/Sell/"});
    Press(Qt::Key_Tab, Qt::ControlModifier);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(std::pair(QStringLiteral("a bun, 1 of 14, Inventory"), QAccessible::ListItem), Read());
    Press(Qt::Key_Right);
    std::size_t before = SentSoFar();
    Press(Qt::Key_Menu);
    Choose(QStringLiteral("Drop"));
    EXPECT_EQ(std::vector<std::string>{"/drop a rusty key"}, SentSince(before));
    Press(Qt::Key_Right);
    EXPECT_EQ(QStringLiteral("Empty inventory slot, 3 of 14, Inventory"), Read().first);

    Press(Qt::Key_Tab, Qt::ControlModifier); // equipment
    Press(Qt::Key_Tab, Qt::ControlModifier); // no spells: skipped
    EXPECT_EQ(std::pair(QStringLiteral("Look Around, 1 of 2, Commands"), QAccessible::Button), Read());
    Press(Qt::Key_Down);
    before = SentSoFar();
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"BuySellButtonSell"}, SentSince(before));
    EXPECT_EQ(P().ComPanel->Com[1], QApplication::focusWidget());

    Press(Qt::Key_Tab, Qt::ControlModifier); // the mouse actions
    Press(Qt::Key_Down);                     // Look
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(1, P().MouseBindings.RightAction) << "Shift+Enter binds to the right button";
    EXPECT_EQ(QStringLiteral("Look, right button, 2 of 7, Mouse actions"), Read().first);
    // The function keys stay the macros: F5's text lands in the input line, with the keyboard.
    app->Session.Macros[4] = {"/who", "0"};
    Press(Qt::Key_F5);
    EXPECT_TRUE(InputLineHasKeys());
    EXPECT_EQ(QStringLiteral("/who"), g.TI->text());
}

TEST_F(PanelKeys, AListWithoutItsClosingFieldIsReachedToItsLastEntryAndMenusKeepTheirEntry) {
    Game& g = Shown();
    Tick({"MainCommandsBuy a/Buy b/Buy c/Buy d/Buy e/Buy f/Buy g", "SLSpark/Heal/Mend/"});
    EXPECT_EQ(1, P().ComPanel->ComVScroll->maximum()) << "the mouse reaches the seventh command too";
    for (int i = 0; i < 8 && !Read().first.contains(QStringLiteral("Commands")); ++i)
        Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("Buy a, 1 of 7, Commands"), Read().first);
    Press(Qt::Key_End);
    EXPECT_EQ(QStringLiteral("Buy g, 7 of 7, Commands"), Read().first);
    std::size_t before = SentSoFar();
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"BuySellButtonBuy g"}, SentSince(before));

    // The menu acts on the entry it was opened for, though the list changes while it is open.
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    Tick({"MainCommandsSell/"});
    before = SentSoFar();
    Choose(QStringLiteral("Buy g"));
    EXPECT_EQ(std::vector<std::string>{"BuySellButtonBuy g"}, SentSince(before));
    // The offscreen platform gives no window the activation back once a popup whose slot went away has
    // closed (a window manager does); the game window takes it again as the player's next click would.
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));

    // The same for a spell: bound by name, whatever the list holds by then.
    for (int i = 0; i < 8 && !Read().first.contains(QStringLiteral("Spells")); ++i)
        Press(Qt::Key_Tab, Qt::ShiftModifier | Qt::ControlModifier);
    Press(Qt::Key_End);
    EXPECT_TRUE(Read().first.startsWith(QStringLiteral("Mend"))) << Read().first.toStdString();
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    Tick({"SLFrost Needle/"});
    Choose(QStringLiteral("Bind to the &Left Button"));
    EXPECT_EQ("Mend", P().MouseBindings.Spell(true));
}

TEST_F(PanelKeys, TheStatusValuesReadAsAListAndFallingValuesAreAnnounced) {
    Game& g = Shown();
    Tick({"HPChange40/40", "LevelChange3"});
    // Into the status values backwards from the input line: the last panel first.
    Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QStringList read;
    for (int i = 0; i < 20; ++i) {
        read << Read().first.section(QStringLiteral(", "), 0, 0);
        Press(Qt::Key_Down);
    }
    EXPECT_TRUE(read.contains(QStringLiteral("Hit points 40 of 40"))) << read.join(" | ").toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Level 3"))) << read.join(" | ").toStdString();
    EXPECT_EQ(QAccessible::ListItem, Read().second);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(InputLineHasKeys()) << "past the last panel: back to the input line";

    // Falling values are announced only with the option on, and only as they fall.
    std::vector<QString> announced;
    P().Announce = [&](const QString& line) { announced.push_back(line); };
    QAction* option = g.Text->Announce_Falling_Status;
    EXPECT_FALSE(option->isChecked()) << "off at first";
    Tick({"HPChange20/40"});
    EXPECT_TRUE(announced.empty());
    option->trigger();
    Tick({"HPChange12/40", "HPChange30/40", "MGChange5/10"});
    EXPECT_EQ((std::vector<QString>{QStringLiteral("Hit points 12 of 40")}), announced);
    Tick({"MGChange4/10"});
    EXPECT_EQ(QStringLiteral("Magic 4 of 10"), announced.back());
}

} // namespace
} // namespace gr::test
